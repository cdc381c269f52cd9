#pragma once
// The program's entry after Qt is set up: builds the connection texts of the
// two local database files, sets the report title and shows the splash,
// whose timers run the rest of the start-up (frm_Splash).
void Main();
