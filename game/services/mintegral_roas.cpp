#include "game/services/mintegral_roas.h"

// Nothing reports revenue to that network.
void MintegralRoas::on_start() {}
