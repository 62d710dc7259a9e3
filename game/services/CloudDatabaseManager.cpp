#include "game/services/CloudDatabaseManager.h"

#include "sdk/database/DatabaseReference.h"
#include "sdk/database/RealtimeDatabase.h"

namespace game {

// Taking the root reference is what brings the database service up.
void CloudDatabaseManager::Start() { sdk::RealtimeDatabase::DefaultInstance().RootReference(); }

}  // namespace game
