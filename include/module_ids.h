// Module ids: selector commands, the current module, menu and pane layouts
// (table index = id - 2102).
#pragma once

enum VxModuleId {
  APP_EXIT = 2101,
  APP_START = 2102,
  APP_GEOMETRY = 2103,
  APP_DIMENSION = 2104,
  APP_MODEL = 2105,
  APP_ORDER = 2106,
  APP_NEST = 2107,
  APP_CUT = 2108,
  APP_NC = 2109,
  APP_PRINT = 2110,
  APP_PLATES = 2111,
  APP_GEOCUT = 2112,
  APP_USER = 2113,
  APP_POST = 2114,
  APP_AUTORD = 2115,
  APP_QUERY = 2116,
  APP_INFO = 2117,
  APP_BEVEL = 2118,
  APP_TUBES = 2119,
  APP_SHAPES = 2120,
  APP_DIRECTIONS = 2121,
  APP_PRINTORD = 2122,
  APP_NOMODULE = 2123,
  APP_AUTOINFO = 2124
};

#define VX_FIRST_MODULE APP_START
#define VX_MODULE_COUNT 21 // 2102 .. 2122
