// A table fragment, laid out as written.
// clang-format off
// Words of lxrnatw1, alphabetical: word w of range index r is entry
// r * 75 + w; the first and last word of a range make its name.
// Included by LEXRNAT1.cpp inside the initializer of word_dat1, hence no guard.

// Range index 0, "abase - adage"
"abase", "abash", "abate", "abbot", "abbreviate",
"abdicate", "abduct", "aberrant", "aberration", "abettor",
"abeyance", "abhor", "abject", "abjure", "ablution",
"abnegation", "abolish", "abominate", "aboriginal", "abortive",
"abrade", "abrasive", "abridge", "abrogate", "abscond",
"absolute", "absolution", "absolve", "abstain", "abstemious",
"abstinence", "abstract", "abstruse", "abusive", "abut",
"abysmal", "abyss", "accede", "accelerate", "accessible",
"accessory", "acclaim", "acclimate", "acclivity", "accolade",
"accomodate", "accomplice", "accord", "accost", "accoutre",
"accredit", "accretion", "accroach", "accrue", "acculturation",
"acephalous", "acerbic", "acetic", "acidulate", "acidulous",
"acknowledge", "acme", "acolyte", "acoustics", "acquiesce",
"acquittal", "acrid", "acrimonious", "acronym", "actuarial",
"actuate", "acuity", "acumen", "acute", "adage",

// Range index 1, "adamant - alluvial"
"adamant", "adapt", "addendum", "addiction", "addle",
"adduce", "adept", "adhere", "adipose", "adjudge",
"adjunct", "adjure", "admonition", "adorn", "adroit",
"adulation", "adulterate", "adumbrate", "advent", "adventitious",
"adversary", "adverse", "adversity", "advert", "advocate",
"aegis", "aeon", "aerate", "aesthetic", "affable",
"affectation", "affected", "affidavit", "affiliation", "affinity",
"affirmation", "afflatus", "affluence", "affray", "affront",
"agape", "agenda", "agglomeration", "aggrandize", "aggravate",
"aggregate", "aggrieve", "aghast", "agility", "agitate",
"agnostic", "agog", "agrarian", "agronomist", "alacrity",
"albeit", "alchemy", "alcove", "alembic", "algorithm",
"alias", "alienate", "alimentary", "alimony", "allay",
"allege", "allegory", "alleviate", "alliteration", "allocate",
"alloy", "allude", "allure", "allusion", "alluvial",

// Range index 2, "ally - antecede"
"ally", "aloft", "aloof", "altercation", "altruism",
"amalgamate", "amass", "amazon", "ambidextrous", "ambience",
"ambiguous", "ambivalent", "amble", "ambrosia", "ambulatory",
"ameliorate", "amenable", "amend", "amenities", "amiable",
"amicable", "amiss", "amity", "amnesia", "amnesty",
"amok", "amoral", "amorous", "amorphous", "amortization",
"amphibian", "amphitheater", "ample", "amplify", "amputate",
"amulet", "anachronism", "anaerobic", "anagram", "analects",
"analgesic", "analogous", "analogy", "anarchist", "anarchy",
"anathema", "anchor", "ancillary", "andirons", "anecdote",
"anemia", "anesthetic", "angst", "anguish", "anhydrous",
"animadversion", "animated", "animosity", "animus", "annals",
"anneal", "annexation", "annihilate", "annotate", "annuity",
"annul", "anodyne", "anoesis", "anoint", "anomalous",
"anomaly", "anonymous", "anorexia", "antagonist", "antecede",
