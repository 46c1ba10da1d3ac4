// Packing: the stub, the decompressor segment and the product's files into
// one installer. See the packer's --help.
#pragma once

// Parses the packing options in argv[first] to argv[argc - 1]; writes the
// installer and its summary. Returns the process's exit code.
int RunPack(int argc, char** argv, int first);
