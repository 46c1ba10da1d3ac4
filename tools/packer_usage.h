// The packer's --help text, shown also after a mistake on its command line.
#pragma once

extern const char kPackerUsage[];
