#pragma once
// Every picture the game tests under the pointer or against other objects has a mask: the
// pictures of objects whose types react to a press, release or hold on their shape, take part
// in collisions, or are looked for under a dragged piece's drop point. They are found by
// playing the game's screens headless with the shipped data, and by the rule that a type's own
// picture is "spr_" and its name (and "_en", "_cn", "_zh" for one with language versions).
#include <string>
#include <vector>

#include "content_files.hpp"

namespace test {

struct mask_need {
    std::string sprite;  // a picture name, "" when the object had none
    std::string type;    // the object type that needs it
    std::string why;     // "is pressed", "is hit", "is dropped on"
    bool met = true;     // false: the screens played never showed one, and it has no own picture
};

// Found once per test process, from the game booted on the build's data folder.
const std::vector<mask_need>& pictures_that_need_masks();
// Each needed picture's row in `sprites` must have a mask other than "none"; an object that was
// met without a picture is an error, a type never met a warning.
void check_masks(const content_file& sprites, const std::vector<mask_need>& needs, content_findings& out);

}  // namespace test
