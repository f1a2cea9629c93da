#pragma once
// The items of the QUIZZES AND GAMES MENU, each named once: the study games and the printed quiz,
// in menu order. Everything that goes through every game takes its rows from here: the menu,
// the data builder's calls, the fuzz regression replay and the fuzz targets scripts/test runs
// briefly (it reads the names of this table), and the tests' way to the menu items.
//
//   GAME(name, label, entry, instructions, data files...)
//
// * name: the game's folder under src/games/, data/games/ and tests/games/ (the printed quiz's code
//   is printing/print_quiz*), and its namespace tw::<name>, which holds all of it but the entry;
//   its data builder is build_<name> (tools/game_data/build_<name>.cpp);
//   the fuzz targets of the files it reads are named <name> or <name>_<file>, and check_<name> is
//   the one of its main data file (tests/fuzz/loader_targets.h).
// * label: its item in the menu.
// * entry: the function the menu runs; a game's is tw::<name>_game (games/games.h), defined at the
//   end of its folder's <name>_game.cpp.
// * instructions: the notes file its INSTRUCTIONS item shows (data/notes/<file>.txt).
// * data files: the delivered files it reads from the data directory.
#define TARNWICK_GAMES(GAME)                                                                       \
  GAME(plot_swap, "PLOT SWAP", plot_swap_game, "PlotSwap.INS", "BEGSWAP.DTA", "INTSWAP.DTA",       \
       "ADVSWAP.DTA")                                                                              \
  GAME(match_maker, "MATCH MAKER", match_maker_game, "MATCHUP.INS", "MatchUp.DTA")                 \
  GAME(quotation_quiz, "QUOTATION QUIZ", quotation_quiz_game, "QUOTQUIZ.INS", "quotquiz.dta")      \
  GAME(missing_words, "MISSING WORDS", missing_words_game, "MWords.INS", "PAGE1.MWD", "DREAM.MWD", \
       "DEATH.MWD", "END.MWD")                                                                     \
  GAME(board, "TOBRIK'S JOURNEY", board_game, "BOARD.INS", "BORDATA.DTA", "Board.PIC")             \
  GAME(hangman, "LOOK OUT, TOBRIK", hangman_game, "HANGMAN.INS", "HANGMAN.DTA", "HANGMAN.PIC")     \
  GAME(print_quiz, "PRINT QUIZ", print_quiz, "PrntQuiz.INS", "PRNTQUIZ.DTA")

// The menu's last item, below the games.
#define TARNWICK_GAMES_MENU_RETURN "RETURN TO MAIN MENU"
