# The programs of the web site, in the order of the index page: the name, a
# short German title and one German line on what the program shows. A program
# gets its page once its target exists in the build.
set(MATHDEMOS_WEB_PROGRAMS
  probnet   "Wahrscheinlichkeitsnetz"
            "Wie die Skala des Wahrscheinlichkeitsnetzes aus der Normalverteilung entsteht."
  sampleval "Auswertung einer Stichprobe"
            "Arbeitsblatt zur näherungsweisen Auswertung einer normalverteilten Stichprobe: Klassentabelle und Wahrscheinlichkeitsnetz."
  linode    "Lineare Differentialgleichung"
            "Richtungsfeld und spezielle Lösungen von y' − y = g(x) für fünf Störfunktionen."
  trigkurv  "Die allgemeine Sinusfunktion"
            "Wie a, b, c und d die Sinuskurve verändern, dazu Summen, Produkte und Lissajous-Figuren – Schritt für Schritt gezeichnet."
  pistab    "π aus Vielecken, stabil"
            "Die Flächen einbeschriebener regelmäßiger n-Ecke nähern π an – mit einer numerisch stabilen Formel."
  piunstab  "π aus Vielecken, instabil"
            "Dieselbe Näherung mit einer instabilen Formel: wie Rundungsfehler das Ergebnis zerstören."
  countloop "Zählschleife"
            "Warum eine Zählschleife mit reeller Schrittweite ihren Endwert meist verfehlt."
)

# Tools that get a page too, listed apart on the index.
set(MATHDEMOS_WEB_TOOLS
  testcard  "Testbild"
            "Alle Grafikoperationen auf einem Bild, zum Prüfen der Anzeige mit jeder Grafikkarte."
)
