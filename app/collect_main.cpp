// hybridlab-collect: the analytics collector (`collect`) and its report (`report`). `hybridlab`
// starts it for those two commands, with the same arguments.
#include <cstring>
#include <iostream>

#include "app/collect/collector.h"
#include "app/collect/report.h"

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "collect") == 0) return hl::RunCollect(argc, argv, 2);
    if (argc > 1 && std::strcmp(argv[1], "report") == 0) return hl::RunReport(argc, argv, 2);
    std::cerr << "usage: hybridlab collect ... | hybridlab report ...\n";
    return 2;
}
