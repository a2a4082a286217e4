// Letter spacing for a text graphic, as a mesh effect: on every line each glyph moves right by
// textSpacing times the number of glyphs before it on that line (spaces and zero-width tag
// quads do not count). Needs the text graphic on its own object; main thread, mesh rebuild.
#pragma once

#include "platform/ui.h"

namespace kova {
namespace uikit {
void RegisterTypes();
}

// The moved vertices go back by the text's quad layout (four vertices per glyph) only while
// the mesh is one (four vertices per six stream entries); a mesh an earlier effect turned into
// a plain triangle stream (an outline first) is written back as that stream, so no vertex
// lands on another glyph. Templates carry the text beside the effect: nothing adds one here.
class TextSpacing : public platform::BaseMeshEffect {
 public:
  TextSpacing() = default;

  // Nothing while not active or on an empty mesh; without a text graphic on the object, the
  // error "Missing Text component" in the engine console and the mesh unchanged.
  void ModifyMesh(platform::VertexHelper& vh) override;

  float textSpacing = 1;  // extra advance per glyph, local units
};

}  // namespace kova
