// The family quest of the mission board: one reward, paid once a family member
// of every normal species is owned. The quest mark on the main screen asks here,
// so that it lights exactly when the board would pay.
#pragma once

namespace save {
struct User;
}

bool familyQuestPayable(const save::User& user);
