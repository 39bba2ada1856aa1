// SPDX-License-Identifier: GPL-3.0-or-later
// A test tool run beside the program under Wine: lists the top-level windows as the system sees them, and posts the hot-key message.
//
//   wine_probe windows   one JSON object a line: id, pid, title, visible, style, exstyle, owner, rect
//   wine_probe hotkey    posts WM_HOTKEY to the program's hot-key window, as the system does on a press
//
// Wine delivers a registered hot key only while one of its own windows has the focus, so
// the desktop tests post the message the system would send instead of pressing the keys.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string Utf8(const wchar_t *text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? size - 1 : 0, '\0');
    if (size > 1)
        WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    return out;
}

std::string JsonString(const std::string &text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

BOOL CALLBACK PrintWindow(HWND hwnd, LPARAM)
{
    wchar_t title[512] = {};
    GetWindowTextW(hwnd, title, 512);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    std::printf("{\"id\": %llu, \"pid\": %lu, \"title\": %s, \"visible\": %s, \"style\": %lu, "
                "\"exstyle\": %lu, \"owner\": %llu, \"rect\": [%ld, %ld, %ld, %ld]}\n",
                static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(hwnd)), pid,
                JsonString(Utf8(title)).c_str(), IsWindowVisible(hwnd) ? "true" : "false",
                static_cast<unsigned long>(GetWindowLongPtrW(hwnd, GWL_STYLE)),
                static_cast<unsigned long>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE)),
                static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(GetWindow(hwnd, GW_OWNER))),
                rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    return TRUE;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 2 && std::strcmp(argv[1], "windows") == 0) {
        EnumWindows(PrintWindow, 0);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "hotkey") == 0) {
        HWND target = FindWindowW(nullptr, L"Quillora hot key");
        if (!target) {
            std::fprintf(stderr, "no hot-key window\n");
            return 2;
        }
        // The id the program registered, and the modifiers and key of Alt+Q as the system packs them.
        return PostMessageW(target, WM_HOTKEY, 1, MAKELPARAM(MOD_ALT, 'Q')) ? 0 : 3;
    }
    std::fprintf(stderr, "usage: wine_probe windows | hotkey\n");
    return 1;
}
