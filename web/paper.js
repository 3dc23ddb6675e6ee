// The page's choices for paper, beside its buttons "Bild speichern", "Als PDF
// speichern" and "Drucken" (web/page.js): "Arbeitsblatt" puts the program's
// title and a line for name, class and date above the picture, "Nur
// Schwarz" prints in black ink only. Both go into every PDF and print of the
// page (page.js asks window.mathdemoPaper.choice()) and are remembered for
// the next visit. Ctrl+S saves the picture and Ctrl+P prints, through the
// page's own buttons, wherever the keyboard is: the browser's own dialogs
// for these keys would save the page or print all of it, and no program
// reads them.
'use strict';

(function () {
  const STORE = 'mathdemos-paper';

  function remembered() {
    try {
      return JSON.parse(window.localStorage.getItem(STORE)) || {};
    } catch (e) {
      return {};
    }
  }

  function remember(choice) {
    try {
      window.localStorage.setItem(STORE, JSON.stringify(choice));
    } catch (e) {
      // a browser without storage forgets the choice; the page works on
    }
  }

  function checkBox(id, label, checked) {
    const box = document.createElement('label');
    box.className = 'paper-choice';
    const input = document.createElement('input');
    input.type = 'checkbox';
    input.id = id;
    input.checked = checked;
    box.append(input, ' ' + label);
    return { box, input };
  }

  const print = document.getElementById('print');
  if (!print) return;
  const stored = remembered();
  const handout = checkBox('paper-handout', 'Arbeitsblatt (Titel, Name, Klasse, Datum)', stored.handout === true);
  const mono = checkBox('paper-mono', 'Nur Schwarz', stored.mono === true);
  const group = document.createElement('span');
  group.id = 'paper-choices';
  group.append(handout.box, mono.box);
  print.insertAdjacentElement('afterend', group);

  function choice() {
    return { handout: handout.input.checked, mono: mono.input.checked };
  }
  for (const input of [handout.input, mono.input]) input.addEventListener('change', () => remember(choice()));

  // Before any other handler, the canvas's included, so that the program
  // does not get the key and the browser does not open its dialog.
  window.addEventListener('keydown', (event) => {
    if (!event.ctrlKey || event.altKey || event.shiftKey || event.metaKey) return;
    const key = event.key.toLowerCase();
    const button = key === 's' ? document.getElementById('save-png') : key === 'p' ? print : null;
    if (!button) return;
    event.preventDefault();
    event.stopPropagation();
    if (!button.disabled) button.click();
  }, true);

  window.mathdemoPaper = { choice };
})();
