/*
 * Maps a request target to a regular file under the site folder, with its content type, or gives a
 * reason for refusing. The target is cut at its query, decoded once, checked part by part as text,
 * and only then looked up on disk. The resolved file is compared with the resolved root last,
 * because links can be judged only after they are followed.
 */
#include "classroom/site_files.h"

#include <algorithm>
#include <map>
#include <system_error>

namespace tw::classroom {

namespace fs = std::filesystem;

namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string content_type_of(const fs::path& file) {
  static const std::map<std::string, std::string> types = {
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".json", "application/json"},
      {".wasm", "application/wasm"},
      {".data", "application/octet-stream"},
      {".webmanifest", "application/manifest+json"}};
  // The match is exact, so an extension in capitals or one not listed gets the general binary
  // type.
  const auto found = types.find(file.extension().string());
  return found == types.end() ? "application/octet-stream" : found->second;
}

}  // namespace

std::optional<std::string> percent_decoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Both digits must be there: "%4" at the end of the text is malformed.
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = hex_value(text[i + 1]), low = hex_value(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    // For "%2E" this is 2 * 16 + 14 = 46, the full stop.
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

std::optional<SiteFile> site_file(const fs::path& root, std::string_view target,
                                  std::string& refusal) {
  // The query is cut before decoding, so an encoded "%3F" stays part of the file name.
  const auto query = target.find_first_of("?#");
  if (query != std::string_view::npos) target = target.substr(0, query);
  if (target.empty() || target[0] != '/') {
    refusal = "the path must begin with /";
    return std::nullopt;
  }
  const auto decoded = percent_decoded(target);
  if (!decoded) {
    refusal = "the path holds a malformed %-escape";
    return std::nullopt;
  }
  std::string path = *decoded;
  // These checks need the decoded text, since an escape can stand for either character.
  if (path.find('\0') != std::string::npos || path.find('\\') != std::string::npos) {
    refusal = "the path holds a NUL or a backslash";
    return std::nullopt;
  }
  // Every part of the path: none empty but the last, none "." or "..", none hidden.
  std::string relative = path.substr(1);
  if (relative.empty() || relative.back() == '/') relative += "index.html";
  for (std::size_t start = 0; start <= relative.size();) {
    const auto end = relative.find('/', start);
    const std::string part =
        relative.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (part.empty() || part[0] == '.') {
      refusal = "the path leaves the site or names a hidden file";
      return std::nullopt;
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  std::error_code error;
  // The root is resolved too; otherwise a root reached through a link would not match the resolved
  // file below.
  const fs::path real_root = fs::canonical(root, error);
  if (error) {
    refusal = "the site folder is missing";
    return std::nullopt;
  }
  const fs::path file = fs::canonical(real_root / relative, error);
  if (error || !fs::is_regular_file(file, error)) {
    refusal = "not found";
    return std::nullopt;
  }
  // Links inside the site are followed only while they stay in it.
  const auto [root_end, file_it] =
      std::mismatch(real_root.begin(), real_root.end(), file.begin(), file.end());
  // Paths compare part by part, not letter by letter, so a file in /site2 does not count as inside
  // /site.
  if (root_end != real_root.end()) {
    refusal = "the path leaves the site";
    return std::nullopt;
  }
  (void)file_it;
  return SiteFile{file, content_type_of(file)};
}

}  // namespace tw::classroom
