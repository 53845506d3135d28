#include "game/services/att_permission_request.h"

// No platform here asks for a tracking permission.
void AttPermissionRequest::on_create() {}
