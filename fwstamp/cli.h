// The command line of fwstamp and the run of its three stages.
#pragma once

// Returns the exit status: 0, 1 (unknown model) or -1.
int runFwstamp(int argc, char** argv);
