// A table fragment, laid out as written.
// clang-format off
// Antonym test of range index 2, "ally - antecede": question line, choices
// (A) to (E), and the index of the choice opposite in meaning to the word.
// Included by LEXRNAT1.cpp once for the texts and once for the answer keys,
// with LEXRN_QUESTION defined accordingly, hence no guard.

LEXRN_QUESTION("1. ameliorate",
               "(A) soften", "(B) alter", "(C) measure", "(D) worsen", "(E) postpone",
               3)
LEXRN_QUESTION("2. amiable",
               "(A) disagreeable", "(B) talkative", "(C) easygoing", "(D) modest", "(E) wise",
               0)
LEXRN_QUESTION("3. aloof",
               "(A) reserved", "(B) lofty", "(C) warm and friendly", "(D) proud", "(E) silent",
               2)
LEXRN_QUESTION("4. ambiguous",
               "(A) vague", "(B) doubtful", "(C) artful", "(D) lengthy", "(E) unmistakable",
               4)
LEXRN_QUESTION("5. amass",
               "(A) collect", "(B) disperse", "(C) measure", "(D) pile up", "(E) borrow",
               1)
LEXRN_QUESTION("6. amity",
               "(A) hostility", "(B) friendship", "(C) kindness", "(D) loyalty", "(E) trust",
               0)
LEXRN_QUESTION("7. ample",
               "(A) spacious", "(B) generous", "(C) heavy", "(D) insufficient", "(E) rich",
               3)
LEXRN_QUESTION("8. amorphous",
               "(A) shapeless", "(B) loving", "(C) well-defined", "(D) vague", "(E) changing",
               2)
LEXRN_QUESTION("9. anonymous",
               "(A) unsigned", "(B) secret", "(C) unknown", "(D) common", "(E) identified",
               4)
LEXRN_QUESTION("10. amplify",
               "(A) reduce", "(B) enlarge", "(C) explain", "(D) repeat", "(E) broadcast",
               0)
LEXRN_QUESTION("11. animated",
               "(A) lively", "(B) lifeless", "(C) drawn", "(D) angry", "(E) spirited",
               1)
LEXRN_QUESTION("12. annul",
               "(A) cancel", "(B) delay", "(C) announce", "(D) repeal", "(E) validate",
               4)
LEXRN_QUESTION("13. animosity",
               "(A) hatred", "(B) vitality", "(C) suspicion", "(D) goodwill", "(E) envy",
               3)
LEXRN_QUESTION("14. anomalous",
               "(A) odd", "(B) nameless", "(C) typical", "(D) irregular", "(E) unexpected",
               2)
LEXRN_QUESTION("15. antecede",
               "(A) regain", "(B) come after", "(C) hasten", "(D) scatter", "(E) notice",
               1)
