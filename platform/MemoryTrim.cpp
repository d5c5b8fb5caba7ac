#include "platform/MemoryTrim.h"

#include <malloc.h>

namespace velumo::platform {

void trimWorkingSet()
{
    malloc_trim(0);
}

} // namespace velumo::platform
