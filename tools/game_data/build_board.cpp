// The delivered data of the board game: BORDATA.DTA, the square centres taken from the places of
// the board picture's source, then the true-or-false statements. The picture itself is built and
// checked with the other pictures, and the instructions with the notes.
#include <string>

#include "board_picture.h"
#include "board_statements.h"
#include "builders.h"
#include "console/console.h"
#include "console/files.h"
#include "games/board/board_data.h"
#include "games/board/board_record.h"
#include "host/headless_host.h"
#include "toolkit/items.h"

namespace tw::build {

void build_board(const BuildContext& context) {
  const std::filesystem::path picture_source = context.source / "pictures" / "Board.draw";
  HeadlessHost host;
  Console console(host, FileSystem(context.study_data()));
  const PictureDrawing drawing = draw_picture_file(console, picture_source);
  const std::vector<board::PixelBox> squares = board_squares(drawing, picture_source.string());

  const std::filesystem::path statements_source =
      context.game_source(board_record.name, board::board_data_file);
  const std::vector<BoardStatement> statements =
      read_board_statements(read_source_text(statements_source), statements_source.string(),
                            StoryTimeline::load(timeline_source(context.source)),
                            Quotations::load(context.source / "quotations.txt"));

  std::string bytes;
  for (const board::PixelBox& square : squares)
    bytes += write_items({Item{static_cast<float>(board::centre_x(square))},
                          Item{static_cast<float>(board::centre_y(square))}});
  for (const BoardStatement& statement : statements)
    bytes += write_items({Item{statement.text}, Item{std::string(1, statement.answer)}});
  write_delivered(context.study_data(), board::board_data_file, bytes);
}

}  // namespace tw::build
