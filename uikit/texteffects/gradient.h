// A vertical two-colour gradient over a whole graphic, as a mesh effect: the bottom colour at
// the lowest vertex to the top colour at the highest, replacing the graphic's own vertex
// colours. Script-facing colours; main thread, mesh rebuild.
#pragma once

#include "platform/ui.h"

namespace kova {
namespace uikit {
void RegisterTypes();
}

class Gradient : public platform::BaseMeshEffect {
 public:
  Gradient() = default;

  // Stored as bytes; writing one asks the graphic on the object, when there is one, to rebuild.
  platform::Color TopColor() const;
  void SetTopColor(const platform::Color& color);
  platform::Color BottomColor() const;
  void SetBottomColor(const platform::Color& color);

  // Nothing while not active or on an empty mesh. A mesh of one height takes the bottom colour.
  void ModifyMesh(platform::VertexHelper& vh) override;

 private:
  friend void uikit::RegisterTypes();

  platform::Color32 _topColor = {255, 255, 255, 255};
  platform::Color32 _bottomColor = {0, 0, 0, 255};
};

}  // namespace kova
