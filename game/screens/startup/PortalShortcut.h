#pragma once
// The portal's Internet shortcut ("Plovix.url"), opened at exit. The file is
// an INI text: a section "[InternetShortcut]" with a line "URL=<address>".
// Only an http or https address is opened, by xdg-open started directly (no
// shell) in its own session, so it outlives the game; nothing else is run.
#include <string>
#include <string_view>

// A shortcut file larger than this is not read.
constexpr std::size_t MaxShortcutFileSize = 64 * 1024;

// True for "http://..." or "https://..." (scheme in any case) with a host,
// without blanks or control characters.
bool IsWebAddress(std::string_view url);

// The address in the shortcut text; empty when there is none or it is not
// a web address.
std::string ShortcutUrl(std::string_view text);

// Opens the web address of the shortcut file at path. False, doing nothing,
// when the file is missing, is not a plain file of sane size, holds no web
// address, or xdg-open cannot be started.
bool OpenPortalShortcut(const std::string& path);
