#pragma once
// What the server answers over plain HTTP: the pages from the site folder, the browser version of
// the program under /play/ (from its own folder, where one is given), and for the teacher's link
// alone (its key in the query) the list of games and the reports, as JSON and as CSV.

#include <boost/beast/http.hpp>
#include <filesystem>

#include "classroom/class_room.h"

namespace tw::classroom {

using HttpRequest = boost::beast::http::request<boost::beast::http::string_body>;
using HttpResponse = boost::beast::http::response<boost::beast::http::string_body>;

HttpResponse answer_http(const HttpRequest& request, ClassRoom& room,
                         const std::filesystem::path& site_dir,
                         const std::filesystem::path& browser_dir);

}  // namespace tw::classroom
