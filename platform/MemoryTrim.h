#pragma once

namespace velumo::platform {

// Hands freed heap pages back to the system (the periodic working-set trim).
void trimWorkingSet();

} // namespace velumo::platform
