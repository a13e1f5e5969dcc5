// The content check of names that the rooms turn into saved keys: a tube's name (its repair flag and,
// after "LastTime", "SpeedBoostLastTime" and "SpeedBoostTime", its stamps and counter) and a layer's
// name (its revenue factor and, with "Level", its boost level). A collision with any other saved key
// would make two features share, and overwrite, one value.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace hl {

class Scene;

struct NamedKey {
    std::string key;
    std::string what;   // "the tube name \"Tube1\"", "the layer name \"HeadParts\""
    std::string where;  // file: path of the object that gives the name
    std::string owner;  // the path under which the content check saw the key formed, if it is registered
};

// The tube and layer keys of a built scene.
std::vector<NamedKey> RoomNameKeys(const Scene& scene, const std::string& file);

// Problems: a named key that is a fixed key, that another object forms (`formed`: key -> file: path,
// over every scene), or that two different names form.
std::vector<std::string> CheckRoomNames(const std::vector<NamedKey>& named,
                                        const std::multimap<std::string, std::string>& formed);

}  // namespace hl
