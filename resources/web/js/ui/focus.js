// Where the keyboard is. The web view hands focus back to the window when Tab runs past the
// page's last control, and nothing in the page can take it back from there, so Tab and Shift+Tab
// wrap at the ends of the page, or of the open dialog. A control redrawn while a dialog was open
// is found again by what it looks like, so focus returns to its twin.

const FOCUSABLE = 'a[href], button, input, select, textarea, summary, [tabindex]';

function canTakeTab(el) {
  if (el.disabled || el.tabIndex < 0 || el.closest('[hidden], [inert]')) return false;
  if (el.type === 'hidden') return false;
  // Of a group of radio buttons only the checked one (or the first) is a Tab stop.
  if (el.type === 'radio' && el.name && !el.checked && el.form &&
      [...el.form.querySelectorAll(`input[type=radio][name="${CSS.escape(el.name)}"]`)].some((r) => r.checked)) {
    return false;
  }
  return el.getClientRects().length > 0;
}

function tabStops(scope) {
  return [...scope.querySelectorAll(FOCUSABLE)].filter(canTakeTab);
}

// The open modal dialog that holds the keyboard, the last opened when one leads into another.
function openModal() {
  const open = [...document.querySelectorAll('dialog[open]')].filter((d) => d.matches(':modal'));
  return open[open.length - 1] || null;
}

// Tab from the last stop goes to the first, Shift+Tab from the first to the last. From an element
// that is not a stop itself (a heading that was given focus) the engine goes on in document
// order, unless no stop lies that way; from the dialog itself or from nothing, to the nearest end.
function onTab(e) {
  if (!isTab(e) || e.altKey || e.ctrlKey || e.metaKey) return;
  const scope = openModal() || document.body;
  const stops = tabStops(scope);
  if (!stops.length) { e.preventDefault(); return; }
  const next = wrapTarget(stops, document.activeElement, scope, e.shiftKey);
  if (!next) return;
  e.preventDefault();
  next.focus();
}

// WebKitGTK names the key of Shift+Tab (X's ISO_Left_Tab) "Unidentified"; its code is still Tab.
function isTab(e) {
  return e.key === 'Tab' || (e.code === 'Tab' && e.key === 'Unidentified');
}

function wrapTarget(stops, active, scope, backwards) {
  const first = stops[0];
  const last = stops[stops.length - 1];
  if (!active || active === scope || active === document.body || !scope.contains(active)) {
    return backwards ? last : first;
  }
  if (backwards) return precedes(first, active) ? null : last;
  return precedes(active, last) ? null : first;
}

// True when `a` comes before `b` in the document (and is not `b`).
function precedes(a, b) {
  return a !== b && Boolean(a.compareDocumentPosition(b) & Node.DOCUMENT_POSITION_FOLLOWING);
}

let pointerAt = 0;

// When the shell gives the keyboard back to the page and nothing in it has focus, the first
// control takes it, so the next key does something visible. A click is left to place it itself.
function onWindowFocus() {
  setTimeout(() => {
    if (performance.now() - pointerAt < 500) return;
    const active = document.activeElement;
    if (active && active !== document.body && active !== document.documentElement) return;
    const stops = tabStops(openModal() || document.body);
    if (stops.length) stops[0].focus();
  }, 0);
}

export function keepFocusInPage(win = window) {
  win.document.addEventListener('keydown', onTab, true);
  win.document.addEventListener('pointerdown', () => { pointerAt = performance.now(); }, true);
  win.addEventListener('focus', onWindowFocus);
}

// What is enough to know a control again after its screen was redrawn: its id, or its kind, its
// name and text, and which of the controls alike it was.
export function describeControl(el) {
  if (!el || el === document.body || !el.isConnected) return null;
  if (el.id) return { id: el.id };
  const key = { tag: el.tagName, label: controlLabel(el) };
  key.index = alike(key).indexOf(el);
  return key;
}

function controlLabel(el) {
  return el.getAttribute('aria-label') || el.name || (el.textContent || '').trim();
}

function alike(key) {
  return [...document.body.querySelectorAll(key.tag)].filter((x) => controlLabel(x) === key.label);
}

export function findControl(key) {
  if (!key) return null;
  if (key.id) return document.getElementById(key.id);
  const same = alike(key);
  return same[key.index] || same[0] || null;
}

// After a screen changes, its heading takes focus: a screen reader says where the farmer is,
// and the next Tab reaches the screen's first control.
export function focusHeading(main) {
  const heading = main.querySelector('h1');
  if (!heading) { main.focus(); return; }
  heading.tabIndex = -1;
  heading.focus({ preventScroll: true });
  // Where the whole page scrolls (a narrow window, larger text) the screen starts at the top.
  heading.scrollIntoView({ block: 'start' });
}

// Focus back to the control that opened a dialog, or to its twin when the screen was redrawn,
// or else to the screen's heading.
export function returnFocus(opener, key) {
  const target = opener && opener.isConnected ? opener : findControl(key);
  if (target && canTakeFocus(target)) { target.focus(); return; }
  const main = document.querySelector('main');
  if (main) focusHeading(main);
}

function canTakeFocus(el) {
  return !el.disabled && !el.closest('[hidden], [inert]') && el.getClientRects().length > 0;
}
