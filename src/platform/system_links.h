#pragma once
// Handing a link or a text to the rest of the desktop: the URL opener and the
// clipboard. Window runs install the desktop's own (DesktopLinks); headless
// runs and tests keep the recording stand-in, which opens and copies nothing.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class SystemLinks {
public:
    virtual ~SystemLinks() = default;
    // Only http, https and market links are ever passed in.
    virtual void OpenUrl(const std::string& url) = 0;
    // False when the text could not be put on the clipboard.
    virtual bool CopyText(const std::string& text) = 0;

    static SystemLinks& Current();
    // nullptr goes back to the stand-in.
    static void SetCurrent(SystemLinks* links);
};

class RecordingLinks : public SystemLinks {
public:
    void OpenUrl(const std::string& url) override { opened.push_back(url); }
    bool CopyText(const std::string& text) override {
        clipboard = text;
        return true;
    }
    std::vector<std::string> opened;
    std::string clipboard;
};

// The desktop's opener (xdg-open), started straight with its argument, never
// through a shell; the copy goes to a clipboard function the window gives.
class DesktopLinks : public SystemLinks {
public:
    using CopyFn = bool (*)(const std::string&);
    explicit DesktopLinks(CopyFn copy) : copy_(copy) {}
    void OpenUrl(const std::string& url) override;
    bool CopyText(const std::string& text) override { return copy_ && copy_(text); }

    // The program and arguments OpenUrl starts (for tests).
    static std::vector<std::string> OpenerCommand(const std::string& url);

private:
    CopyFn copy_;
};

}  // namespace platform
