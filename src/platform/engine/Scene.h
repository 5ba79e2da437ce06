#pragma once
// Scenes: the build list comes from scenes/project.json; scene NAME lives in
// scenes/NAME.scene.json. Loading replaces the active scene at the end of the
// frame; objects marked to survive loads live in a scene of their own.

#include <memory>
#include <string>
#include <vector>

namespace rifle {

class GameObject;

class Scene {
public:
    std::string name;
    int buildIndex = -1;
    std::string path;  // the file it came from
    const std::vector<GameObject*>& rootObjects() const { return roots_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }

private:
    friend class Engine;
    friend class GameObject;
    friend class Transform;
    std::vector<GameObject*> roots_;
};

class AsyncOperation {
public:
    bool isDone = false;
    float progress = 0;
    std::string error;  // set when the load failed
};

class SceneManager {
public:
    // Replaces the active scene at the end of this frame. An unknown name or
    // index, or a bad file, logs an error and leaves the scene as it is.
    static void LoadScene(const std::string& name);
    static void LoadScene(int buildIndex);
    // Completes on a later frame: the scene is switched at the end of the
    // next frame, and the operation reports done from then on.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

    static Scene& GetActiveScene();
    static int sceneCountInBuildSettings();
    static std::string SceneNameAt(int buildIndex);  // "" outside the list
    static int BuildIndexOf(const std::string& name);  // -1 when not listed
};

}  // namespace rifle
