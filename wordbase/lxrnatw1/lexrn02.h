// A table fragment, laid out as written.
// clang-format off
// Antonym test of range index 1, "adamant - alluvial": question line, choices
// (A) to (E), and the index of the choice opposite in meaning to the word.
// Included by LEXRNAT1.cpp once for the texts and once for the answer keys,
// with LEXRN_QUESTION defined accordingly, hence no guard.

LEXRN_QUESTION("1. adhere",
               "(A) accompany", "(B) store under", "(C) separate", "(D) touch", "(E) moisten",
               2)
LEXRN_QUESTION("2. adroit",
               "(A) clumsy", "(B) clever", "(C) polite", "(D) nimble", "(E) cautious",
               0)
LEXRN_QUESTION("3. adverse",
               "(A) harmful", "(B) contrary", "(C) unusual", "(D) hostile", "(E) favorable",
               4)
LEXRN_QUESTION("4. affable",
               "(A) talkative", "(B) unfriendly", "(C) gentle", "(D) generous", "(E) cheerful",
               1)
LEXRN_QUESTION("5. alleviate",
               "(A) relieve", "(B) postpone", "(C) lift up", "(D) worsen", "(E) explain",
               3)
LEXRN_QUESTION("6. affluence",
               "(A) wealth", "(B) poverty", "(C) influence", "(D) flow", "(E) fame",
               1)
LEXRN_QUESTION("7. alacrity",
               "(A) reluctance", "(B) eagerness", "(C) speed", "(D) humor", "(E) clarity",
               0)
LEXRN_QUESTION("8. adulation",
               "(A) praise", "(B) imitation", "(C) harsh criticism", "(D) devotion", "(E) flattery",
               2)
LEXRN_QUESTION("9. agility",
               "(A) speed", "(B) strength", "(C) skill", "(D) balance", "(E) clumsiness",
               4)
LEXRN_QUESTION("10. adulterate",
               "(A) dilute", "(B) corrupt", "(C) reduce", "(D) purify", "(E) disguise",
               3)
LEXRN_QUESTION("11. alienate",
               "(A) win over", "(B) estrange", "(C) exile", "(D) sell", "(E) confuse",
               0)
LEXRN_QUESTION("12. aggravate",
               "(A) annoy", "(B) intensify", "(C) complicate", "(D) repeat", "(E) ease",
               4)
LEXRN_QUESTION("13. adamant",
               "(A) stubborn", "(B) hard", "(C) yielding", "(D) certain", "(E) angry",
               2)
LEXRN_QUESTION("14. aggrandize",
               "(A) enlarge", "(B) diminish", "(C) praise", "(D) exaggerate", "(E) enrich",
               1)
LEXRN_QUESTION("15. allay",
               "(A) calm", "(B) relieve", "(C) postpone", "(D) stir up", "(E) soothe",
               3)
