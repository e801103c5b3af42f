// The herd or flock register: every animal, filtered by the search box and the filters, sorted by
// a column, drawn row by row only where it can be seen.
import { clear, field, h, select } from './dom.js';
import { openDialog } from './dialog.js';
import { NEVER_FOR_FOOD, isNeverForFood } from '../rules/food_chain.js';
import { meatClearWords, statusWords } from '../rules/withdrawal_words.js';
import { VirtualList } from './virtual_list.js';
import { NarrowingSearch } from '../rules/search.js';
import { formatDate } from '../rules/dates.js';
import { anyElectronicTag, registerColumns, screenColumns } from '../core/lists.js';
import { isEnteredInError, isOnRegister } from '../rules/schema.js';
import { openAnimalForm } from './animal_form.js';
import { openSeveralAnimalsForm } from './several_animals_form.js';
import { notFoundText, openTagListSelection } from './tag_list_selection.js';
import { clickSelection } from '../rules/selection.js';
import { openRecordForm } from './record_form.js';
import { STATUS_LABELS } from '../rules/life.js';
import { hasOfficialIdentity, officialTagDeadline } from '../rules/id_deadlines.js';
import { animalIdentity, animalLabel } from '../rules/tags.js';

const collator = new Intl.Collator(undefined, { numeric: true, sensitivity: 'base' });

const STATUS_CHOICES = [['active', 'On the register now'], ['all', 'All, departed too'], ['sold', 'Sold'],
  ['dead', 'Dead'], ['culled', 'Culled'], ['off', 'Moved off'], ['error', 'Entered in error']];

const cellClass = (c) => (c.cls ? '.' + c.cls : '');

// An animal on the register without its official tag shows its deadline, overdue until tagged.
function tagBadge(farm, a) {
  if (!isOnRegister(a) || hasOfficialIdentity(a)) return null;
  const by = officialTagDeadline(a, farm.doc.settings);
  if (!by) return h('span.badge.untagged', 'no official tag');
  const late = by < farm.today;
  return h(`span.badge.untagged${late ? '.overdue' : ''}`, { title: late ? 'The tagging deadline has passed' : null },
    `tag by ${formatDate(by)}`);
}

export function statusBadges(farm, a) {
  const badges = [tagBadge(farm, a)].filter(Boolean);
  const left = (STATUS_LABELS[a.status] || a.status).toLowerCase();
  if (a.status !== 'active') badges.push(h(`span.badge.${a.status}`, left));
  if (a.status === 'active' && a.batchId) badges.push(h('span.badge.sold', 'in a batch'));
  const w = farm.withdrawalOf(a.id);
  if (a.enteredInError) badges.push(h('span.badge.error', 'entered in error'));
  if (isNeverForFood(a)) badges.push(h('span.badge.sold', NEVER_FOR_FOOD));
  if (w && isOnRegister(a)) {
    // The later of the two clear times says when the animal is clear of everything.
    const words = statusWords(w, farm.milkingMinutes().length, formatDate);
    const milkLast = w.inMilk && (w.milkBarred || !w.meatClear || w.milkClear >= w.meatClear);
    badges.push(h('span.badge.withdrawal', { title: words.join(', ') },
      w.milkBarred ? [w.meatClear && meatClearWords(w.meatClear, formatDate), 'no milk'].filter(Boolean).join(' · ')
        : words[milkLast ? words.length - 1 : 0]));
  }
  return badges;
}

// The search index in the order of the sorted column, kept while the index and the sort stay;
// a register drawn again while the farm is as it was (back from another screen) takes the order
// the last one made rather than sort thousands of animals again.
const sortedIndexes = new WeakMap();

function sortedSearchIndex(farm, state, view) {
  const index = farm.getSearchIndex();
  const key = `${state.sort.key}:${state.sort.dir}`;
  if (view.sortedFor && view.sortedFor.index === index && view.sortedFor.key === key) return view.sortedIndex;
  const kept = sortedIndexes.get(index);
  if (kept && kept.key === key && kept.version === farm.version) {
    view.sortedIndex = kept.sorted;
  } else {
    const col = view.cols.find((c) => c.key === state.sort.key) || view.cols[1];
    const value = col.sortValue || col.value;
    const tieBreak = (a) => a.managementTag || animalIdentity(a);
    view.sortedIndex = index.slice().sort((x, y) => state.sort.dir * (
      collator.compare(value(x.animal), value(y.animal)) || collator.compare(tieBreak(x.animal), tieBreak(y.animal))));
    sortedIndexes.set(index, { key, version: farm.version, sorted: view.sortedIndex });
  }
  view.sortedFor = { index, key };
  return view.sortedIndex;
}

function buildFilters(farm, state) {
  const groups = farm.doc.groups.filter((g) => !g.archived).map((g) => [g.id, g.name]);
  return {
    species: select([['', 'All species'], ...farm.speciesList().map((s) => [s, s])], state.filters.species,
      { 'aria-label': 'Species' }),
    status: select(STATUS_CHOICES, state.filters.status, { 'aria-label': 'Status' }),
    group: select([['', 'All groups'], ...groups], state.filters.groupId, { 'aria-label': 'Group' }),
    inWithdrawal: h('input', { type: 'checkbox', checked: state.filters.inWithdrawal }),
    untagged: h('input', { type: 'checkbox', checked: !!state.filters.untagged }),
  };
}

function buildHead(state, view) {
  const sorted = (c) => state.sort.key === c.key;
  const ariaSort = (c) => (sorted(c) ? (state.sort.dir > 0 ? 'ascending' : 'descending') : 'none');
  const arrow = (c) => (sorted(c) ? (state.sort.dir > 0 ? ' ▲' : ' ▼') : '');
  return h('div.grid-row.grid-head', { role: 'row' },
    h('span.cell.sel', { role: 'columnheader' }, view.selectAll),
    view.cols.map((c) => h(`span.cell${cellClass(c)}`, { role: 'columnheader', 'aria-sort': ariaSort(c) },
      h('button.sort', { type: 'button', dataset: { sort: c.key } }, c.title, arrow(c)))),
    h('span.cell.status', { role: 'columnheader' }, 'Status'));
}

function buildRow(app, view, a) {
  const state = app.state;
  const check = h('input', {
    type: 'checkbox', checked: state.selected.has(a.id),
    'aria-label': `Select ${animalLabel(a)}`, tabIndex: -1,
    onclick: (e) => toggleSelected(app, view, a.id, { range: e.shiftKey }),
  });
  const rowClass = `${a.status !== 'active' ? '.departed' : ''}${state.selected.has(a.id) ? '.selected' : ''}`;
  return h(`div.grid-row${rowClass}`,
    h('span.cell.sel', { role: 'gridcell' }, check),
    view.cols.map((c) => {
      const v = c.value(a);
      return h(`span.cell${cellClass(c)}`, { role: 'gridcell', title: v.length > 8 ? v : undefined }, v);
    }),
    h('span.cell.status', { role: 'gridcell' }, statusBadges(app.farm, a)));
}

function buildToolbar(app, view) {
  const f = view.filters;
  return h('div.toolbar',
    h('h1', 'Register'),
    h('div.filters', { 'data-reads': '' }, f.species, f.status, f.group,
      h('label.check', f.inWithdrawal, ' In withdrawal'), h('label.check', f.untagged, ' No official tag')),
    view.count,
    h('div.actions',
      view.clearSelection,
      view.recordSelected,
      view.groupSelected,
      view.addAnimal,
      h('button', { type: 'button', onclick: () => openTagListSelection(app, (p) => selectFromList(app, p)) },
        'Select by tags…'),
      h('button', { type: 'button', onclick: () => openSeveralAnimalsForm(app) }, 'Add several…'),
      h('button', { type: 'button', onclick: () => app.chooseImportFile() }, 'Import…'),
      view.exportCsv,
      h('button', { type: 'button', onclick: () => app.printPage() }, 'Print')));
}

const EMPTY_TEXT = 'The register is empty. Add your animals one by one with “Add an animal…”, bring them in from a ' +
  'spreadsheet with “Import…”, or restore a back-up under “Farm and back-ups”.';

// The register's parts: filters, actions, the column heads and the list of rows.
function buildRegister(app) {
  const view = {
    cols: screenColumns(registerColumns(app.farm)),
    sortedFor: null,
    sortedIndex: [],
    covered: null,
    search: new NarrowingSearch(),
    results: [],
    anchor: null,
    filters: buildFilters(app.farm, app.state),
    count: h('span.count', { 'aria-live': 'polite' }),
    recordSelected: h('button', { type: 'button' }),
    groupSelected: h('button', { type: 'button' }, 'Put in a group…'),
    clearSelection: h('button.link', { type: 'button' }, 'Clear selection'),
    selectAll: h('input', { type: 'checkbox', 'aria-label': 'Select every animal in the list' }),
    addAnimal: h('button.primary', { type: 'button' }, 'Add an animal…'),
    exportCsv: h('button', { type: 'button' }, 'Export CSV'),
  };
  view.head = buildHead(app.state, view);
  view.list = new VirtualList({
    label: 'Animals',
    onOpen: (a) => app.show('animal', { animalId: a.id }),
    onToggle: (a) => toggleSelected(app, view, a.id),
    renderRow: (a) => buildRow(app, view, a),
    head: view.head,
    className: anyElectronicTag(app.farm) ? 'with-eid' : '',
  });
  view.toolbar = buildToolbar(app, view);
  view.table = app.farm.doc.animals.length ? view.list.table
    : h('div.empty', h('p', EMPTY_TEXT));
  return view;
}

// The register's filters as it opens: the animals on the register now.
export const registerFilters = () => ({ species: '', status: 'active', groupId: '', inWithdrawal: false,
  untagged: false });

// A list's animals become the selection, with every filter and the search taken off so that all
// of them are in sight (the selection never reaches an animal not shown).
function selectFromList(app, picked) {
  app.state.query = '';
  app.state.filters = registerFilters();
  const search = document.getElementById('global-search');
  if (search) search.value = '';
  app.state.selected.clear();
  for (const a of picked.animals) app.state.selected.add(a.id);
  app.show('register');
  app.notify(notFoundText(picked), { error: picked.notFound.length > 0 });
}

// The animals selected, put into one group in one step.
function openGroupChoice(app, ids) {
  const groups = app.farm.doc.groups.filter((g) => !g.archived).map((g) => [g.id, g.name]);
  const group = select([['', 'No group'], ...groups], '', { name: 'groupId' });
  return openDialog({
    title: `Put ${ids.length} animal${ids.length === 1 ? '' : 's'} in a group`,
    body: [field('Group', group)],
    submitLabel: 'Put them in it',
    onSubmit: () => {
      const result = app.farm.setGroup(ids, group.value);
      if (!result.ok) return result.errors;
      app.notify(`${ids.length} animal${ids.length === 1 ? '' : 's'} ${group.value
        ? `put in ${app.farm.groupName(group.value)}` : 'taken out of their groups'}.`);
      return null;
    },
  });
}

function toggleSelected(app, view, id, { range = false } = {}) {
  const selected = app.state.selected;
  const chosen = clickSelection(view.results.map((x) => x.id), selected, view.anchor, id, { range });
  selected.clear();
  for (const x of chosen) selected.add(x);
  view.anchor = id;
  refreshSelection(app, view);
  view.list.refresh();
}

function sortBy(app, key) {
  const state = app.state;
  state.sort = { key, dir: state.sort.key === key ? -state.sort.dir : 1 };
  app.show('register');
}

function bindRegister(app, view) {
  const state = app.state;
  const f = view.filters;
  const readFilters = () => {
    Object.assign(state.filters, {
      species: f.species.value, status: f.status.value, groupId: f.group.value, inWithdrawal: f.inWithdrawal.checked,
      untagged: f.untagged.checked,
    });
    refreshRegister(app, view, { top: true });
  };
  [f.species, f.status, f.group, f.inWithdrawal, f.untagged].forEach((x) => x.addEventListener('change', readFilters));
  for (const button of view.head.querySelectorAll('button.sort')) {
    button.addEventListener('click', () => sortBy(app, button.dataset.sort));
  }
  view.recordSelected.addEventListener('click', () => openRecordForm(app, { animalIds: [...state.selected] }));
  view.groupSelected.addEventListener('click', () => openGroupChoice(app, [...state.selected]));
  view.clearSelection.addEventListener('click', () => { state.selected.clear(); refreshRegister(app, view); });
  view.selectAll.addEventListener('change', () => {
    if (view.selectAll.checked) view.results.forEach((a) => state.selected.add(a.id));
    else view.results.forEach((a) => state.selected.delete(a.id));
    refreshSelection(app, view);
    view.list.refresh();
  });
  const openAdded = (a) => app.show('animal', { animalId: a.id });
  view.addAnimal.addEventListener('click', () => openAnimalForm(app, null, openAdded));
  view.exportCsv.addEventListener('click', () => app.exportList('register', view.results));
}

function refreshSelection(app, view) {
  const selected = app.state.selected;
  const n = selected.size;
  view.recordSelected.textContent = n ? `Record for ${n} selected…` : 'Add a record…';
  view.clearSelection.hidden = n === 0;
  view.groupSelected.hidden = n === 0;
  view.selectAll.checked = view.results.length > 0 && view.results.every((a) => selected.has(a.id));
}

// "n of m": m is what the status filter covers (the animals on the register now, by default),
// counted again only when the farm or that filter has changed, not at every keystroke.
function coveredCount(farm, status, view) {
  const key = `${farm.version}:${status === 'active'}`;
  if (view.covered && view.covered.key === key) return view.covered.count;
  const covered = (a) => (status === 'active' ? isOnRegister(a) : !isEnteredInError(a));
  let count = 0;
  for (const a of farm.doc.animals) if (covered(a)) count++;
  view.covered = { key, count };
  return count;
}

function refreshRegister(app, view, { top = false } = {}) {
  const { farm, state } = app;
  view.results = view.search.run(sortedSearchIndex(farm, state, view), state.query, state.filters,
    (id) => farm.isInWithdrawalNow(id), farm.version);
  const results = view.results;
  view.list.setItems(results, { keepScroll: !top });
  const total = coveredCount(farm, state.filters.status, view);
  const limits = filterLimits(app);
  const counted = results.length === total ? `${total} animal${total === 1 ? '' : 's'}`
    : `${results.length} of ${total} animals`;
  // A search under a filter says what limits it, and how to look among every animal instead.
  clear(view.count).append(limits.length ? `${counted} ${limits.join(', ')}` : counted);
  if (limits.length && state.query) {
    view.count.append(h('button.link', { type: 'button', onclick: () => searchAll(app, view) }, ': search all'));
  }
  // What is selected is always in sight: an animal that leaves the list (sold, filtered out)
  // leaves the selection, so "Record for n selected" never reaches an animal not shown.
  if (state.selected.size) {
    const shown = new Set(results.map((a) => a.id));
    for (const id of state.selected) if (!shown.has(id)) state.selected.delete(id);
  }
  refreshSelection(app, view);
  app.lastRegisterResults = results;
}

export function registerView(app, el) {
  const farm = app.farm;
  const state = app.state;
  const view = buildRegister(app);
  bindRegister(app, view);
  el.append(view.toolbar, view.table);
  const refresh = (options) => refreshRegister(app, view, options);
  refresh();
  return {
    refresh,
    canRefresh: farm.doc.animals.length > 0,
    focusList: () => view.list.moveTo(0),
    openFirst: () => { if (view.results[0]) app.show('animal', { animalId: view.results[0].id }); },
    printDocument: () => app.printTable('Herd register', registerColumns(farm), view.results,
      state.filters.status === 'active' && !state.query ? 'Animals on the register now' : describeFilters(app)),
    destroy: () => view.list.destroy(),
  };
}

// The filters besides the status that narrow the list, in words.
function filterLimits(app) {
  const f = app.state.filters;
  return [f.species ? `of ${f.species}` : '', f.groupId ? `in group ${app.farm.groupName(f.groupId)}` : '',
    f.inWithdrawal ? 'in withdrawal' : '', f.untagged ? 'with no official tag' : ''].filter(Boolean);
}

function searchAll(app, view) {
  Object.assign(app.state.filters, { species: '', groupId: '', inWithdrawal: false, untagged: false });
  const f = view.filters;
  [f.species.value, f.group.value, f.inWithdrawal.checked, f.untagged.checked] = ['', '', false, false];
  refreshRegister(app, view, { top: true });
}

function describeFilters(app) {
  const f = app.state.filters;
  const bits = [];
  if (app.state.query) bits.push(`matching "${app.state.query}"`);
  if (f.species) bits.push(f.species);
  const statusText = { active: 'on the register now', all: 'all animals, departed too', error: 'entered in error' };
  bits.push(statusText[f.status] || (STATUS_LABELS[f.status] || f.status).toLowerCase());
  if (f.groupId) bits.push(`group ${app.farm.groupName(f.groupId)}`);
  if (f.inWithdrawal) bits.push('in withdrawal');
  if (f.untagged) bits.push('no official tag');
  return bits.join(' · ');
}
