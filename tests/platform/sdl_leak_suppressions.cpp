// The leak checker's built-in suppressions for this test binary. SDL's video
// system opens a session-bus connection for the desktop (screen saver, input
// methods) whose library keeps one buffer until process exit; that is the
// system library's, not ours. Only sanitizer builds ever call this.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
