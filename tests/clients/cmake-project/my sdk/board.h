/* Found through an include folder whose name holds a blank. */
#define BOARD_SUFFIX " on " BOARD_NAME
