#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/time/sequence.h"

namespace eng {
class Button;
class Image;
}  // namespace eng

/// The five-star rating widget: a press on a star lights the stars up to it, one every half
/// second, and offers the thanks button (one to three stars) or the rate-us button (four or
/// five). Stars stay lit.
class Rateusfunction : public eng::Component {
  public:
    /// First to last; each star's object carries a disabled animator that shows it lit.
    std::vector<eng::Ref<eng::Image>> Stars;
    eng::Ref<eng::Button> Thanks;
    eng::Ref<eng::Button> RateUs;

    void reflect(eng::FieldVisitor& v) override;
    /// A press on star number i (1 to 5).
    void StarClicked(int i);

  private:
    eng::Sequence FillStars(int i);
};
