// lxrnatw1: words, definitions, antonym tests and answer keys of the first
// three word ranges ("abase - adage", "adamant - alluvial", "ally - antecede").
//
// Constant tables and four operations that copy from them into buffers the
// caller owns. No state and no allocation, so every operation is re-entrant.
// Each text sits in an array as large as the caller's buffer for it: the
// tables hold no pointers, so loading the module relocates nothing, and a
// text too long for its buffer does not compile.
// Only the range index is checked; word index, question index and the
// number of words to search are the caller's to keep in bounds.
#include "avocab.h"

#include <cstdint>
#include <cstring>
#include <iterator>
#include <string_view>

namespace {

constexpr std::uint32_t range_count = 3;
constexpr std::uint32_t question_count = avocab_answer_count;
constexpr std::uint32_t texts_per_question = avocab_slot_count;

// Word w of range r at r * 75 + w.
constexpr char word_dat1[][avocab_word_size] = {
#include "worddat1.h"
};

// Parallel to word_dat1.
constexpr char defn_dat1[][avocab_defn_size] = {
#include "defndat1.h"
};

// Text t of question q of range r at r * 90 + q * 6 + t: the question line,
// then the choices "(A)" to "(E)".
constexpr char test_array1[][avocab_slot_size] = {
#define LEXRN_QUESTION(line, a, b, c, d, e, key) line, a, b, c, d, e,
#include "lexrn01.h"
#include "lexrn02.h"
#include "lexrn03.h"
#undef LEXRN_QUESTION
};

// Choice index of the right answer of question q of range r at r * 15 + q.
constexpr std::uint32_t answer_array1[] = {
#define LEXRN_QUESTION(line, a, b, c, d, e, key) key,
#include "lexrn01.h"
#include "lexrn02.h"
#include "lexrn03.h"
#undef LEXRN_QUESTION
};

constexpr const char bad_word[] = "{invalid word reference}";
constexpr const char bad_defn[] = "{invalid definition reference}";

static_assert(std::size(word_dat1) == range_count * avocab_range_words);
static_assert(std::size(defn_dat1) == std::size(word_dat1));
static_assert(std::size(test_array1) == range_count * question_count * texts_per_question);
static_assert(std::size(answer_array1) == range_count * question_count);
static_assert(std::string_view(avocab_export_symbol) == "lexorin_export_table");
static_assert(sizeof bad_word <= avocab_word_size && sizeof bad_defn <= avocab_defn_size);

constexpr bool answersAreChoices()
{
    for (std::uint32_t key : answer_array1) {
        if (key >= avocab_no_answer)
            return false;
    }
    return true;
}
static_assert(answersAreChoices());

} // namespace

AVOCAB_EXPORT void set_answers1(std::uint32_t tindex, std::uint32_t* tans)
{
    for (std::uint32_t i = 0; i < question_count; ++i)
        tans[i] = tindex < range_count ? answer_array1[tindex * question_count + i] : avocab_no_answer;
}

AVOCAB_EXPORT void get_test1(std::uint32_t tindex, std::uint32_t qindex, char* tqst)
{
    if (tindex < range_count) {
        const std::uint32_t k = (tindex * question_count + qindex) * texts_per_question;
        for (std::uint32_t i = 0; i < texts_per_question; ++i)
            std::strcpy(tqst + avocab_slot_size * i, test_array1[k + i]);
    } else {
        // Six empty texts; the rest of each slot stays as it was.
        for (std::uint32_t i = 0; i < texts_per_question; ++i)
            tqst[avocab_slot_size * i] = '\0';
    }
}

AVOCAB_EXPORT void lookup_word1(const std::uint32_t range_id, const std::uint32_t word_id, char* word_str,
                                char* defn_str)
{
    if (range_id < range_count) {
        const std::uint32_t n = range_id * avocab_range_words + word_id;
        std::strcpy(word_str, word_dat1[n]);
        std::strcpy(defn_str, defn_dat1[n]);
    } else {
        std::strcpy(word_str, bad_word);
        std::strcpy(defn_str, bad_defn);
    }
}

AVOCAB_EXPORT void lookup_word1w(const std::uint32_t range_id, const char* word_str, char* defn_str,
                                 const std::uint32_t range_size)
{
    if (range_id < range_count) {
        std::uint32_t lookup = range_id * avocab_range_words;
        const std::uint32_t lookup_end = lookup + range_size;
        for (; lookup < lookup_end; ++lookup) {
            // Exact and case-sensitive; the words are distinct, so the first match is the only one.
            if (std::strcmp(word_dat1[lookup], word_str) == 0) {
                std::strcpy(defn_str, defn_dat1[lookup]);
                return;
            }
        }
    }
    std::strcpy(defn_str, bad_defn);
}

namespace {
// Ordinals 1, 3, 5 and 7; the even ordinals belong to lxrnatw2.
const AVocabProc lexorin_procs[] = {
    reinterpret_cast<AVocabProc>(&set_answers1), nullptr, reinterpret_cast<AVocabProc>(&get_test1),     nullptr,
    reinterpret_cast<AVocabProc>(&lookup_word1), nullptr, reinterpret_cast<AVocabProc>(&lookup_word1w),
};
} // namespace

AVOCAB_EXPORT const AVocabExportTable lexorin_export_table = {
    1,
    static_cast<std::uint32_t>(std::size(lexorin_procs)),
    lexorin_procs,
};
