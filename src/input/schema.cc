#include "input/schema.h"

namespace helixor {

void DEFINN(Units& units, DefinitionsWriter& writer, std::string_view NAME, DefinitionKind KIND) {
  DEFPRNT(units, writer, KIND, NAME, kDefinitionsTitle, kDefinitionsProgramTitle,
          kDefinitionTable);
}

}  // namespace helixor
