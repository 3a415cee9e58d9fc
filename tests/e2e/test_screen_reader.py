"""What a blind person hears: Orca, run headless beside the program, through a comparison opened
from a saved file and walked with the keyboard only, and through the farewell dialog's form. What Orca says is
read from its own log; the expected words are typed here from the written sign tables."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from harness import Session, saved_file, wait_until  # noqa: E402
from screen_reader import ScreenReader  # noqa: E402

BINARY = os.environ["LINDENMERE_BINARY"]
ARTEFACTS = os.environ.get("LINDENMERE_ARTEFACTS")
DISPLAY, FAREWELL = 746, 741  # the windows' widths

VERDICT = "You both are moderately compatible"

# ANNA, born 15 June 1980, is an Oak; BOB, born 20 August 1991, a Hazel. Each profile as the
# result window lists it: the sign's name, its picture, then each heading with its value.
OAK = ("The Oak Tree", [
    ("The Ruling Planet", "Jupiter"),
    ("The Ruling Deity", "The father of all Gods - Dagda"),
    ("The Ruling Animal", "The wren which symbolizes simplicity and wit"),
    ("Ogham Term", "Duir"),
    ("Lucky Color", "Black and dark brown"),
    ("Lucky Month", "May"),
    ("Lucky Letter", "D"),
    ("Lucky Gemstone", "Diamond"),
    ("Lucky Flower", "Coltsfoot"),
    ("Class", "Chieftain"),
    ("Polarity", "Masculine"),
    ("Some Famous People born under this Sign", "Princess Diana, Tom Cruise"),
])
HAZEL = ("The Hazel Tree", [
    ("The Ruling Planet", "Mercury"),
    ("The Ruling Deity", "The sea god and the god of disguise - Manannan Mac Lir"),
    ("The Ruling Animal", "The salmon which symbolizes inspiration"),
    ("Ogham Term", "Coll"),
    ("Lucky Color", "Brown"),
    ("Lucky Month", "July"),
    ("Lucky Letter", "K and C"),
    ("Lucky Gemstone", "Amethyst"),
    ("Lucky Flower", "Vervain"),
    ("Class", "Chieftain"),
    ("Polarity", "Feminine"),
    ("Some Famous People born under this Sign", "Napoleon, Madonna, Lord Tennyson"),
])


class ScreenReaderTest(unittest.TestCase):
    def press(self, s, orca, key, expected):
        """Presses a key and returns what Orca said about it, which must contain `expected`."""
        since = orca.mark()
        s.key(key)
        said = orca.wait_for(expected, since)
        return " ".join(said)

    def walk_profile(self, s, orca, tab_caption, who, profile):
        """From the tab row, Tab through one profile tab: the sign's name, the picture of that
        sign, each value with its heading, then the characteristics."""
        name, fields = profile
        self.press(s, orca, "Left", tab_caption)
        said = self.press(s, orca, "Tab", name)
        self.assertIn("label", said)
        said = self.press(s, orca, "Tab", "Picture of %s sign, %s" % (who, name))
        self.assertIn("image", said)
        for heading, value in fields:
            said = self.press(s, orca, "Tab", value)
            self.assertIn(heading, said)
        self.press(s, orca, "Tab", "Characteristics")

    def back_to_tab_row(self, s, orca, tab_caption):
        for _ in range(8):
            since = orca.mark()
            s.key("Tab")
            said = " ".join(orca.wait_quiet(since))
            if tab_caption in said and "page tab" in said:
                return
        self.fail("Tab never came back to the tab row")

    def test_a_comparison_heard_from_start_to_farewell(self):
        with Session(BINARY, ARTEFACTS, accessibility=True) as s:
            orca = ScreenReader(s)
            try:
                self.visit(s, orca)
            finally:
                orca.keep_log("screen-reader-speech.txt")

    def visit(self, s, orca):
        # The pair is compared as a double click on a saved comparison does it: the program
        # starts with the file, compares and opens the result.
        pair = saved_file(os.path.join(s.home, "pair.lnd"),
                          ["ANNA", "15", "June", "1980", "BOB", "20", "August", "1991"])
        since = orca.mark()
        program = s.start(pair)

        # The verdict is the first thing said after the result window's title.
        said = orca.wait_for(VERDICT, since)
        verdict = next(i for i, u in enumerate(said) if VERDICT in u)
        title = max(i for i, u in enumerate(said[:verdict]) if "Lindenmere v1.10" in u)
        between = [u for u in said[title + 1:verdict] if u != "layered pane" and "panel" not in u]
        self.assertEqual(between, [], "said between the title and the verdict")
        self.assertIn("Compatibility With Your Partner", said[verdict])
        display = s.window_of_width(program.pid, DISPLAY)
        s.screenshot("screen-reader-result", display)

        # Flat review reads the result tab, which is showing and visible to it.
        since = orca.mark()
        s.key("KP_Subtract")
        orca.wait_for("Entering flat review", since)
        with open(orca.log, encoding="utf-8", errors="replace") as f:
            hidden = "[panel | Celtic Astrology Compatibility Result] is not showing" in f.read()
        self.assertFalse(hidden, "Orca's flat review takes the result tab for hidden")
        self.press(s, orca, "KP_Subtract", "Leaving flat review")

        # The tab row is one Shift+Tab from the verdict; then each profile tab, by Tab alone.
        self.press(s, orca, "shift+Tab", "Compatibility With Partner")
        self.walk_profile(s, orca, "BOB's Characteristics", "your partner's", HAZEL)
        self.back_to_tab_row(s, orca, "BOB's Characteristics")
        self.walk_profile(s, orca, "ANNA's Characteristics", "your", OAK)

        # Leaving by the close box: the farewell dialog's boxes say what they are for when they
        # get the focus.
        s.close_window(display)
        farewell = s.window_of_width(program.pid, FAREWELL)
        since = orca.mark()
        s.activate(farewell)
        orca.wait_quiet(since)
        # In the dialog's Tab order; each box still shows its placeholder.
        for box in ("Your name", "Your e-mail address", "Friend's e-mail address",
                    "Friend's name"):
            for _ in range(4):
                since = orca.mark()
                s.key("Tab")
                said = " ".join(orca.wait_quiet(since))
                if "text" in said:
                    break
            self.assertIn(box, said)
        s.close_window(farewell)
        wait_until("the program to end", lambda: program.poll() is not None, timeout=30)


if __name__ == "__main__":
    unittest.main()
