#pragma once

// The navigation item "بروز رساني اينترنتي": runs the internet update with the
// progress window and, once the replacement script has started, closes the
// main window, which ends the program.
void runInternetUpdate();
