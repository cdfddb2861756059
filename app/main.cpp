/*
 * Hands the process arguments to app::Main and returns its status.
 */
#include "app/CommandLine.h"

int main(int argc, char** argv) {
    return app::Main(argc, argv);
}
