#include "generators/random_choice.h"

#include "generators/eff_word_list.h"

namespace zandrel {

std::string_view randomWord() { return kEffLargeWordList[randomIndex(kEffLargeWordList.size())]; }

}  // namespace zandrel
