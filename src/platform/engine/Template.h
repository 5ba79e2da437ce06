#pragma once
// Templates: object trees kept in scenes/templates/<name>.template.json and
// spawned with Instantiate(). A template field in a scene file names the
// template; the file is read and checked once, then kept.

#include <memory>
#include <string>

#include "platform/engine/Value.h"

namespace rifle {

struct TemplatePlan;

class Template {
public:
    Template() = default;
    const std::string& name() const { return name_; }
    bool valid() const { return static_cast<bool>(data_); }
    explicit operator bool() const { return valid(); }
    const Json& data() const { return *data_; }
    const std::string& file() const { return file_; }
    // The file as error lines name it (relative to the content folder),
    // worked out once.
    const std::string& label() const { return label_; }
    // The build plan, compiled on the first spawn and shared by every copy.
    TemplatePlan& plan() const { return *plan_; }

    // Throws ValueError when the template is missing or malformed.
    static Template Get(const std::string& name);
    static void ClearCache();

private:
    std::string name_;
    std::string file_;
    std::string label_;
    std::shared_ptr<const Json> data_;
    std::shared_ptr<TemplatePlan> plan_;
};

template <>
struct ValueTraits<Template> {
    static Template Read(const Json& j, const ValueContext&) {
        if (j.is_null()) return {};
        if (!j.is_string()) throw ValueError("expected template name, got " + JsonKind(j));
        return Template::Get(j.get<std::string>());
    }
    static Json Write(const Template& t) { return t.valid() ? Json(t.name()) : Json(nullptr); }
    static std::string Name() { return "template"; }
};

}  // namespace rifle
