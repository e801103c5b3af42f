// Sharing the farm between computers as the farmer sees it: the panel on "Farm and back-ups" that
// shares the farm or joins a shared one, the line telling how the other computers stand, and the
// "Changed on two computers" screen where each conflict's values are shown for the farmer to choose.
import { h, field } from './dom.js';
import { computerLines, conflictKindText, valueText } from '../rules/sharing_words.js';
import { animalIdentity } from '../rules/tags.js';
import { formatDate } from '../rules/dates.js';
import { RECORD_TYPES } from '../rules/records.js';

// The panel on "Farm and back-ups".
export function sharingPanel(app) {
  const link = app.sharedFarm;
  if (!link || !app.bridge.available) return null;
  return link.shared ? sharedPanel(app, link) : sharePanel(app);
}

function sharePanel(app) {
  const name = h('input#computer-name', { name: 'computerName', placeholder: 'e.g. Office', autocomplete: 'off' });
  const note = h('p.muted.sharing-note', { role: 'status' });
  const run = async (how) => {
    const result = await app.shareOrJoin(how, name.value.trim());
    if (result && !result.ok && !result.cancelled) note.textContent = result.error;
  };
  return h('section.panel.sharing',
    h('h2', 'Share this farm with another computer'),
    h('p', 'Keep one farm on two computers, such as the office PC and the kitchen laptop. Choose a folder that your ' +
      'sync tool keeps in step between them (Syncthing, Nextcloud, Dropbox, OneDrive), or a USB stick you carry.'),
    field('A name for this computer', name),
    h('div.buttons',
      h('button.primary', { type: 'button', onclick: () => run('share') }, 'Share this farm with another computer…'),
      h('button', { type: 'button', onclick: () => run('join') }, 'Join a shared farm…')),
    h('p.muted', 'Joining replaces the farm on this computer with the shared one. The farm here is kept in a safety ' +
      'snapshot first, and you can save it as a back-up file.'),
    note);
}

function sharedPanel(app, link) {
  const count = (app.farm.doc.conflicts || []).length;
  return h('section.panel.sharing',
    h('h2', 'Shared with other computers'),
    sharingState(app),
    h('p.muted', `This computer is "${link.name || 'this computer'}". Shared folder: `, h('code', link.folder || '—')),
    count ? h('div.buttons', h('button', { type: 'button', onclick: () => app.choose('conflicts') },
      `Changed on two computers (${count})…`)) : null);
}

// "In step with Kitchen laptop: its last change 10 minutes ago", one line per other computer.
export function sharingState(app) {
  const link = app.sharedFarm;
  const lines = computerLines(link.otherComputers(), Date.now());
  return h('div.sharing-state', { role: 'status' },
    link.failure ? h('p.notice.warn', `The shared folder: ${link.failure} Changes are kept on this computer.`) : null,
    lines.length ? lines.map((l) => h(l.quiet ? 'p.notice.warn.quiet-computer' : 'p.in-step', l.text))
      : h('p', 'No other computer has joined yet.'));
}

// --- "Changed on two computers" ---------------------------------------------------------------------

export function conflictsView(app, el) {
  const conflicts = app.farm.doc.conflicts || [];
  el.append(h('div.toolbar', h('h1', 'Changed on two computers')));
  if (app.sharedFarm && app.sharedFarm.shared) el.append(sharingState(app));
  if (!conflicts.length) {
    el.append(h('p.empty', 'Nothing was changed on two computers apart: every computer has the same farm.'));
    return {};
  }
  el.append(h('p', 'These were changed on two computers before either had the other\'s change. The value shown ' +
    'first is the one the farm uses now; choose the one to keep.'),
  h('ul.conflicts', conflicts.map((c) => conflictItem(app, c))));
  return {};
}

function conflictItem(app, conflict) {
  const choose = (index) => app.tellRefusal(app.farm.chooseConflictValue(conflict.id, index));
  const values = conflict.kind === 'outsideLife'
    ? [h('li', valueLine(app, conflict, conflict.values[0]),
      h('button', { type: 'button', onclick: () => choose(0) }, 'Mark it entered in error'))]
    : conflict.values.map((v, i) => h('li', valueLine(app, conflict, v),
      h('button', { type: 'button', onclick: () => choose(i) }, i === 0 ? 'Keep this (in use)' : 'Keep this')));
  return h('li.conflict', { 'data-conflict': conflict.id },
    h('h2', itemName(app, conflict)),
    h('p.muted', `${conflictKindText(conflict.kind)}${conflict.field ? `: ${fieldName(conflict.field)}` : ''}`),
    h('ul.conflict-values', values));
}

function valueLine(app, conflict, v) {
  const whose = v.animalId ? `${animalName(app, v.animalId)}: ` : '';
  const what = v.field && v.field !== conflict.field ? `${fieldName(v.field)} ` : '';
  return h('span.conflict-value', h('strong', `${whose}${what}${valueText(v.value)}`),
    ` — ${computerName(app, v.computer)}, ${timeText(v.at)}`);
}

function computerName(app, node) {
  const link = app.sharedFarm;
  if (!node) return 'the farm as shared';
  if (link && node === link.node) return `${link.name || 'this computer'} (this computer)`;
  const other = link && link.computers.get(node);
  return (other && other.name) || 'another computer';
}

function timeText(iso) {
  if (!iso) return 'time not known';
  const d = new Date(iso);
  const pad = (n) => String(n).padStart(2, '0');
  const day = `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;
  return `${formatDate(day)} ${pad(d.getHours())}:${pad(d.getMinutes())}`;
}

const fieldName = (name) => name.replace(/([A-Z])/g, ' $1').toLowerCase();

function animalName(app, id) {
  const animal = app.farm.animal(id);
  return animal ? animalIdentity(animal) : 'an animal no longer in the farm';
}

function itemName(app, conflict) {
  if (conflict.part === 'animals') return animalName(app, conflict.itemId);
  if (conflict.part === 'records') {
    const record = app.farm.recordsById.get(conflict.itemId);
    if (!record) return 'A record';
    const type = (RECORD_TYPES.find((t) => t.type === record.type) || {}).label || record.type;
    return `${type} of ${formatDate(record.date)} for ${animalName(app, record.animalId)}`;
  }
  if (conflict.part === 'farm' || conflict.part === 'settings') return 'The farm\'s details and settings';
  const item = (app.farm.doc[conflict.part] || []).find((x) => x.id === conflict.itemId);
  return (item && (item.name || item.mark)) || `An entry of ${fieldName(conflict.part)}`;
}
