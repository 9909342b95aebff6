// Process entry: hands the command line to the application core.
#include "app/app_entry.h"

int main(int argc, char** argv) { return App_Main(argc, argv); }
