#pragma once
// The ZIP tool (code 3) on the tagged files of the listing: ZIP Up and Un ZIP
// are handed to the command interpreter through APP_RUN.BAT and end the
// program; ZIP To EXE, View, Test and Fix run the archivers as child
// commands in the text mode and come back; ZIP Options edits the defaults.
// ZIPLIST.DAT, the member or file list a batch hands to the archiver, never
// outlives a menu that returns.

#include "util/utility_state.h"

namespace txpc::util {

void ZipMenu(UtilContext& ctx, FileUtilityState& state);

}  // namespace txpc::util
