#pragma once
// The pages the server hands out come from the site's own folder and nowhere else: a request's
// path is decoded once and refused when it could lead out of the folder (a "..", a backslash, a
// NUL, a hidden name) or, after links are followed, lies outside it.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tw::classroom {

struct SiteFile {
  std::filesystem::path path;
  std::string content_type;
};

// The file of the site at `root` for the request target `target` ("/", "/teacher.html?x=1"), or
// nothing (and `refusal` says why) for a path refused or not found.
std::optional<SiteFile> site_file(const std::filesystem::path& root, std::string_view target,
                                  std::string& refusal);

// %XX decoded; nothing for a malformed escape.
std::optional<std::string> percent_decoded(std::string_view text);

}  // namespace tw::classroom
