/*
 * Passes the command line to fe::programa and returns its exit status.
 */
#include "app/programa.h"

int main(int argc, char** argv) {
    return fe::programa(argc, argv);
}
