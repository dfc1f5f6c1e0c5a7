#pragma once

class TDM;

// The start-up steps that prepare the program folder and the database, in order:
// temp clean-up, open_database, the schema upgrade, the run counter, missing
// workbooks reset to the sample workbook, rep_path. The main window runs them
// when first shown and then shows the tip of the day.
enum class StartupResult { Ready, MissingDatabase };

// Empties and removes the temp folder of the program folder.
void clean_temp_folder(TDM &dm);

// Checks that payroll.db exists (else shows the Persian message and returns
// false) and connects to it.
bool open_database(TDM &dm);

// The steps on the data after the connection: the schema upgrade, missing
// workbooks reset to the sample workbook, rep_path. The command-line tool runs
// them before every command that reads the database.
void prepare_database(TDM &dm);

// Every step; engine errors (a damaged database) are raised as DbError.
StartupResult run_startup_sequence(TDM &dm);
