/*
 * Hands the command line to Sumora::run, whose result becomes the exit status.
 */
#include "ui/Sumora.h"

int main(int argc, char* argv[]) { return Sumora::run(argc, argv); }
