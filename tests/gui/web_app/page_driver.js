// Helpers put in front of a script run in the farm application's page, so that tests drive the
// screens as a person does: find fields by their labels and buttons by their text, type (setting
// the value and sending input and change events), click, and wait for what the screen shows.
// The GUI tests read this file and run it with their own lines after it, as one async function's
// body: its declarations are what those lines call.
/* exported until, openDialog, text, byLabel, buttonNamed, type, choose, pick, registerRows, registerReady,
   registerShown, submitDialog, catchPosts, carryOnWithTheDraft */
const until = async (test, what, ms = 30000) => {
  const start = performance.now();
  for (;;) {
    const value = test();
    if (value) return value;
    if (performance.now() - start > ms) throw new Error('timed out waiting for ' + what);
    await new Promise((resolve) => setTimeout(resolve, 10));
  }
};
// The dialog on top: a form opened from a card stands over the card.
const openDialog = () => [...document.querySelectorAll('dialog[open]')].at(-1);
const text = (el) => (el ? el.textContent.replace(/\s+/g, ' ').trim() : '');
const byLabel = (root, label) => {
  const l = [...root.querySelectorAll('label')].find((x) => text(x) === label);
  if (!l) throw new Error('no field labelled ' + label);
  return l.htmlFor ? document.getElementById(l.htmlFor) : l.querySelector('input, select, textarea');
};
const buttonNamed = (root, name) => {
  const b = [...root.querySelectorAll('button')].find((x) => text(x) === name);
  if (!b) throw new Error('no button ' + name);
  return b;
};
const type = (el, value) => {
  el.focus();
  el.value = value;
  el.dispatchEvent(new Event('input', { bubbles: true }));
  el.dispatchEvent(new Event('change', { bubbles: true }));
};
const choose = (select, optionText) => {
  const option = [...select.options].find((o) => text(o) === optionText);
  if (!option) throw new Error('no option ' + optionText);
  type(select, option.value);
};
// Chooses an animal in a picker by typing, as the farmer does, and taking the first match.
const pick = async (labelled, what) => {
  const input = labelled.matches('input') ? labelled : labelled.querySelector('input');
  type(input, what);
  const option = await until(() => input.parentElement.querySelector('li[role=option]'), 'a match for ' + what);
  option.dispatchEvent(new MouseEvent('mousedown', { bubbles: true, cancelable: true }));
};
const registerRows = () => [...document.querySelectorAll('#view .vlist .vrow')];
// The app opens on Today; the register is one click away.
const registerReady = async () => {
  await until(() => document.getElementById('global-search') && document.querySelector('#view > *'),
    'the first screen');
  if (!document.querySelector('#view .vlist')) buttonNamed(document.querySelector('nav.sidebar'), 'Register').click();
  return until(() => registerRows().length > 0, 'the register rows');
};
// The register on screen, as a call of its own: a test that then presses a button opening a file
// chooser does so in a call with no wait before the click, since WebKit opens a file input's chooser
// only within the user gesture a call carries, and that lapses a second after an await resumes it.
const registerShown = async () => {
  await registerReady();
  return true;
};
// Fills a dialog's fields by label, presses its submit button and waits for it to close.
const submitDialog = async (fields, submit) => {
  const dialog = await until(openDialog, 'a dialog');
  for (const [label, value] of fields) {
    const el = byLabel(dialog, label);
    if (el.tagName === 'SELECT') choose(el, value); else type(el, value);
  }
  buttonNamed(dialog, submit).click();
  await until(() => !dialog.isConnected || text(dialog.querySelector('.form-errors')), 'the dialog to close');
  if (dialog.isConnected) throw new Error('the form refused: ' + text(dialog.querySelector('.form-errors')));
};
// Catches what the page posts to the shell; "save" is answered as a cancelled save panel.
const catchPosts = () => {
  const handler = window.webkit.messageHandlers.orvaneNative;
  const original = handler.postMessage.bind(handler);
  window.__posted = [];
  handler.postMessage = (message) => {
    window.__posted.push(message);
    // Panels would wait for a person: the shell's answer to a cancelled one is given instead.
    const panel = ['save', 'backup', 'openBackup'].includes(message.action);
    return panel ? Promise.resolve({ cancelled: true }) : original(message);
  };
};
// A form left open at quit is offered back at the next start: answers "Carry on" and resolves
// to the question asked.
const carryOnWithTheDraft = async () => {
  const ask = await until(() => document.querySelector('dialog.ask[open]'), 'the offer');
  const question = text(ask.querySelector('h2'));
  buttonNamed(ask, 'Carry on').click();
  return question;
};
