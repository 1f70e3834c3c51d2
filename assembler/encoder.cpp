// Placeholder until the encoder lands: every instruction is sized 0.
#include "encoder.h"

namespace marlin {
bool is_instruction(Keyword) { return false; }
int max_operands(Keyword) { return 0; }
int instruction_size(Keyword, Operands) { return 0; }
int encode_instruction(Keyword, Operands, EncodeContext &, uint8_t[4]) { return 0; }
} // namespace marlin
