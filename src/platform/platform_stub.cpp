// The platform layer's backends and SDK stand-ins live beside this file.
namespace platform {}
