// The page around the views: the top bar (search, save status, back-up), the side navigation, and
// what every view shares: exporting, printing, back-ups and restoring.
import { h, clear } from './dom.js';
import { refuseForms } from './dialog.js';
import { describeControl, findControl, focusHeading, keepFocusInPage } from './focus.js';
import { registerFilters, registerView } from './register_view.js';
import { todayView, dueListView } from './today_view.js';
import { weightsView } from './weights_view.js';
import { weightColumns, weightRows } from '../core/weight_lines.js';
import { birthColumns, birthRows } from '../core/birth_lines.js';
import { dueLinesOf, dueOf } from '../core/farm_due.js';
import { dueColumns } from '../core/due_lines.js';
import { animalView } from './animal_view.js';
import { withdrawalView, medicineBookView, recordsView } from './list_views.js';
import { batchesView } from './batches_view.js';
import { tankerView } from './tanker_view.js';
import { eggView } from './egg_view.js';
import { medicinesView, placesView, farmView } from './settings_views.js';
import { conflictsView } from './sharing_view.js';
import { reportsView } from './reports_view.js';
import { cabinetView } from './cabinet_view.js';
import { pickFiles } from './photos.js';
import { chooseImportFile, importSpreadsheet, importView } from './import_view.js';
import { needsFirstStart, openFirstStart } from './farm_settings.js';
import { offerKeptDraft } from './draft_offer.js';
import { screenFailure, snapshotChoice } from './screen_failure.js';
import { writeOutInlinePhotos, writePhoto } from '../core/photo_files.js';
import { takeSnapshot } from '../core/bridge.js';
import { toCsv } from '../rules/csv.js';
import { isEnteredInError } from '../rules/schema.js';
import { formatDate } from '../rules/dates.js';
import { backupFileName, checkBackup, contentsText, documentContents, serialiseDocument } from '../rules/backup.js';
import { isWideTable, printDocument, printTable } from '../core/print_html.js';
import { animalIdentity } from '../rules/tags.js';
import { documentName } from '../rules/document_names.js';
import { batchBookEntries } from '../rules/batches.js';
import {
  animalsInWithdrawal, bookFileEntries, byDateDesc, csvColumns, forPrint, medicineBook, medicineBookColumns,
  medicineColumns, recordColumns, registerColumns, withdrawalColumns,
} from '../core/lists.js';

const VIEWS = {
  today: { label: 'Today', title: 'Today', render: todayView },
  due: { nav: 'today', title: 'Falls due', render: dueListView },
  register: { label: 'Register', title: 'Herd register', render: registerView },
  animal: { nav: 'register', title: 'Animal record', render: animalView },
  batches: { label: 'Batches', title: 'Batches', render: batchesView },
  withdrawal: { label: 'In withdrawal', title: 'In withdrawal', render: withdrawalView },
  tanker: { label: 'Milk at a milking', title: 'Milk at a milking', render: tankerView },
  eggs: { label: 'Eggs on a day', title: 'Eggs on a day', render: eggView },
  'medicine-book': { label: 'Medicine book', title: 'Medicine book', render: medicineBookView },
  records: { label: 'Records', title: 'Records', render: recordsView },
  weights: { label: 'Weights', title: 'Weights and gains', render: weightsView },
  medicines: { label: 'Medicines', title: 'Medicines', render: medicinesView },
  cabinet: { label: 'Medicine cabinet', title: 'Medicine cabinet', render: cabinetView },
  reports: { label: 'Reports', title: 'Reports', render: reportsView },
  places: { label: 'Places and groups', title: 'Places and groups', render: placesView },
  farm: { label: 'Farm and back-ups', title: 'Farm and back-ups', render: farmView },
  conflicts: { label: 'Changed on two computers', title: 'Changed on two computers', render: conflictsView },
  import: { nav: 'register', title: 'Import from a spreadsheet', render: importView },
};

// Changes after which a list needs new rows but not a new screen.
const ROW_CHANGES = new Set(['animal', 'records', 'photos', 'day', 'settings', 'farm']);

const EXPORTS = {
  due: { title: 'Falls due', columns: dueColumns, rows: dueOf },
  weights: { title: 'Weights', columns: weightColumns, rows: (farm) => weightRows(farm) },
  births: { title: 'Births', columns: birthColumns, rows: birthRows },
  register: { title: 'Herd register', columns: registerColumns,
    rows: (farm) => farm.doc.animals.filter((a) => !isEnteredInError(a)) },
  withdrawal: { title: 'Animals in withdrawal', columns: withdrawalColumns, rows: animalsInWithdrawal },
  'medicine-book': { title: 'Medicine book', columns: medicineBookColumns,
    rows: (farm) => bookFileEntries(medicineBook(farm), batchBookEntries(farm.doc)) },
  records: { title: 'Records', columns: recordColumns,
    rows: (farm) => farm.doc.records.filter((r) => !r.deleted).sort(byDateDesc) },
  medicines: { title: 'Medicines', columns: medicineColumns, rows: (farm) => farm.doc.medicines },
};

export class App {
  constructor({ farm, saver, bridge, startup, drafts = null, sharedFarm = null }) {
    Object.assign(this, { farm, saver, bridge, startup, drafts, sharedFarm });
    this.readOnly = startup.state === 'unreadable';
    this.state = {
      view: 'today', params: {}, query: '',
      filters: registerFilters(),
      sort: { key: 'managementTag', dir: 1 },
      selected: new Set(),
      book: { from: '', to: '', text: '' },
      records: { type: '', from: '', to: '', text: '' },
    };
    this.controller = null;
    this.editsOff = null;
    this.renderQueued = false;
    this.dataPath = null;
  }

  mount(root) {
    this.search = h('input#global-search', {
      type: 'search', placeholder: 'Find an animal: tag, name, breed…', 'aria-label': 'Find an animal',
      autocomplete: 'off', disabled: this.readOnly,
    });
    this.search.addEventListener('input', () => this.setQuery(this.search.value));
    this.search.addEventListener('keydown', (e) => this.onSearchKey(e));
    this.saveStatus = h('span#save-status', { role: 'status', 'aria-live': 'polite' });
    this.backupButton = h('button#backup-top', { type: 'button', onclick: () => this.backup() }, 'Back up');
    this.farmName = h('span.farm-name');
    this.nav = h('nav.sidebar', { 'aria-label': 'Sections' });
    this.main = h('main#view', { tabIndex: -1 });
    this.banner = h('div#banner');
    this.toast = h('div#toast', { role: 'status', 'aria-live': 'polite' });
    root.append(
      h('header.topbar', h('span.brand', 'Orvane Ploverly'), this.farmName, this.search, h('span.spacer'),
        this.saveStatus, this.backupButton),
      this.banner,
      h('div.body', this.nav, this.main),
      this.toast);
    this.showSaveStatus(this.saver.status);
    if (!this.bridge.available && !this.readOnly) {
      this.banner.append(h('p.notice', 'Saving is unavailable: this page is not running inside Orvane Ploverly. ' +
        'Changes stay in memory until the page is closed.'));
    }
    keepFocusInPage();
    if (this.readOnly) {
      this.renderRecovery();
      return;
    }
    this.farm.onChange((what) => this.onFarmChange(what));
    this.buildNav();
    this.show('today');
    if (needsFirstStart(this.farm.doc)) openFirstStart(this);
    else if (this.drafts && this.bridge.available) offerKeptDraft(this, this.drafts);
    if (this.bridge.available) {
      this.bridge.post('ping').then((reply) => { this.dataPath = reply && reply.dataPath; }).catch(() => {});
    }
  }

  // --- navigation ----------------------------------------------------------------------------

  // The side bar's buttons are made once and then only updated, so the one the farmer is on
  // keeps the keyboard through every redraw.
  buildNav() {
    clear(this.nav);
    this.navButtons = new Map();
    for (const [key, view] of Object.entries(VIEWS)) {
      if (!view.label) continue;
      const pill = h('span.pill', { hidden: true });
      const button = h('button', { type: 'button', 'data-view': key, onclick: () => this.choose(key) }, view.label,
        pill);
      this.navButtons.set(key, { button, pill });
      this.nav.append(button);
    }
  }

  renderNav() {
    const current = (VIEWS[this.state.view] || {}).nav || this.state.view;
    const { inWithdrawal, pressing } = this.navCounts();
    const conflicts = (this.farm.doc.conflicts || []).length;
    const pills = { withdrawal: inWithdrawal, today: pressing, conflicts };
    for (const [key, { button, pill }] of this.navButtons || []) {
      // A farm never shared has nothing changed on two computers to show.
      if (key === 'conflicts') button.hidden = !conflicts && !(this.sharedFarm && this.sharedFarm.shared);
      if (key === current) button.setAttribute('aria-current', 'page');
      else button.removeAttribute('aria-current');
      pill.textContent = pills[key] ? String(pills[key]) : '';
      pill.hidden = !pills[key];
      if (key === 'today') pill.title = 'Overdue or due today';
      if (key === 'conflicts') pill.title = 'Changed on two computers, for you to choose';
    }
    this.farmName.textContent = this.farm.doc.farm.name || '';
  }

  // A section chosen in the side bar: the keyboard goes on to the new screen.
  choose(view) {
    this.show(view);
    focusHeading(this.main);
  }

  // True when the keyboard was on the screen that a redraw removes (or nowhere).
  focusLostIn(el) {
    const active = document.activeElement;
    return !active || active === document.body || !active.isConnected || el.contains(active);
  }

  // The side bar's counts; without them when they cannot be worked out, so that the way to every
  // screen stays open.
  navCounts() {
    try {
      return {
        inWithdrawal: this.farm.countInWithdrawalNow(),
        pressing: dueLinesOf(this.farm).filter((l) => l.when !== 'coming').length,
      };
    } catch {
      return { inWithdrawal: 0, pressing: 0 };
    }
  }

  show(view, params = {}) {
    const changingView = view !== this.state.view || params.animalId !== this.state.params.animalId;
    this.state.view = view;
    this.state.params = params;
    const focusInScreen = this.focusLostIn(this.main);
    this.render();
    if (changingView) this.main.scrollTop = 0;
    if (changingView && focusInScreen) focusHeading(this.main);
  }

  render() {
    this.destroyController();
    clear(this.main);
    const view = VIEWS[this.state.view] || VIEWS.register;
    try {
      this.controller = view.render(this, this.main, this.state.params) || {};
    } catch (error) {
      this.showScreenFailure(view.title, error);
    }
    this.renderNav();
    this.renderTitle();
  }

  destroyController() {
    try {
      if (this.controller && this.controller.destroy) this.controller.destroy();
    } catch {
      // A screen that cannot be taken down is gone all the same: its place is cleared.
    }
    this.controller = {};
  }

  // A screen that throws shows what failed and the ways back, in place of itself: one damaged
  // part of the records must not leave the farmer with a blank window.
  showScreenFailure(title, error) {
    this.controller = {};
    clear(this.main);
    this.main.append(screenFailure(this, title, error));
  }

  renderTitle() {
    const farmName = this.farm.doc.farm.name;
    document.title = `${this.viewTitle()}${farmName ? ' — ' + farmName : ''}`;
  }

  viewTitle() {
    if (this.state.view === 'animal') {
      const a = this.farm.animal(this.state.params.animalId);
      return a ? `Animal record ${animalIdentity(a)}` : 'Animal record';
    }
    return (VIEWS[this.state.view] || VIEWS.register).title;
  }

  // Changes come in bursts (a record and its photos); the screen is redrawn once for them. Lists
  // that only need new rows keep their scroll position and focus.
  onFarmChange(what) {
    this.changeKinds = this.changeKinds || new Set();
    this.changeKinds.add(what && what.kind);
    if (this.renderQueued) return;
    this.renderQueued = true;
    queueMicrotask(() => {
      const kinds = this.changeKinds;
      this.changeKinds = new Set();
      this.renderQueued = false;
      const rowsOnly = [...kinds].every((k) => ROW_CHANGES.has(k));
      const detailsOnly = [...kinds].every((k) => k === 'farm');
      if (detailsOnly && this.controller.unchangedByFarmDetails && this.controller.unchangedByFarmDetails()) {
        this.renderNav();
        this.renderTitle();
      } else if (this.controller.refresh && rowsOnly && this.controller.canRefresh !== false) {
        this.refreshRows();
      } else {
        const scroll = this.main.scrollTop;
        const focused = this.focusLostIn(this.main) ? describeControl(document.activeElement) : null;
        this.render();
        this.main.scrollTop = scroll;
        if (focused) this.refocus(focused);
      }
    });
  }

  // The control the farmer was on, drawn anew; else the screen's heading.
  refocus(key) {
    const active = document.activeElement;
    if (active && active.isConnected && active !== document.body) return;
    const twin = findControl(key);
    if (twin) twin.focus({ preventScroll: true });
    else focusHeading(this.main);
  }

  refreshRows() {
    try {
      this.controller.refresh();
    } catch (error) {
      this.showScreenFailure(this.viewTitle(), error);
    }
    this.renderNav();
  }

  setQuery(query) {
    this.state.query = query;
    if (this.state.view !== 'register') this.show('register');
    else if (this.controller.refresh) this.controller.refresh({ top: true });
  }

  onSearchKey(e) {
    if (e.key === 'Enter') {
      e.preventDefault();
      if (this.state.view !== 'register') this.show('register');
      if (this.controller.openFirst) this.controller.openFirst();
    } else if (e.key === 'ArrowDown' && this.controller.focusList) {
      e.preventDefault();
      this.controller.focusList();
    } else if (e.key === 'Escape' && this.search.value) {
      e.preventDefault();
      this.search.value = '';
      this.setQuery('');
    }
  }

  // --- status and messages ---------------------------------------------------------------------

  showSaveStatus(status) {
    if (!this.saveStatus) return;
    if (status.state === 'off' && this.bridge.available && !this.readOnly) {
      this.stopEditing(status.error || 'Saving is off.');
    }
    clear(this.saveStatus);
    this.saveStatus.className = `save-${status.state}`;
    const texts = { saved: 'All changes saved', pending: 'Saving…', saving: 'Saving…' };
    if (status.state === 'error') {
      this.saveStatus.append(`Not saved: ${status.error}`, ' ',
        h('button.link', { type: 'button', onclick: () => this.saver.flushNow() }, 'Try again'));
    } else if (status.state === 'off' || status.state === 'held') {
      this.saveStatus.append(status.error || 'Saving is off');
    } else {
      this.saveStatus.append(texts[status.state] || '');
    }
  }

  // `action` ({ label, run }) is a button beside the text, such as the undo of what was just done;
  // a notice with one stays longer, for the farmer to reach it.
  notify(text, { error = false, action = null } = {}) {
    clear(this.toast);
    this.toast.className = error ? 'error' : '';
    const act = action && h('button.toast-action', { type: 'button',
      onclick: () => { clear(this.toast); action.run(); } }, action.label);
    this.toast.append(h('span', text), act || '',
      h('button.link', { type: 'button', 'aria-label': 'Dismiss', onclick: () => clear(this.toast) }, '×'));
    clearTimeout(this.toastTimer);
    if (!error) this.toastTimer = setTimeout(() => clear(this.toast), action ? 30000 : 6000);
  }

  // Tells what was just done with its undo: the farm's last change, taken back in one step while
  // nothing has changed since (Farm.undoChange says so when something has).
  notifyWithUndo(text) {
    const last = this.farm.changesSince().at(-1);
    this.offeredUndo = last ? last.seq : null;
    const undo = last ? { label: 'Undo', run: () => this.undoOffered({ fromNotice: true }) } : null;
    this.notify(text, { action: undo });
  }

  // Edit > Undo (and the notice's button): the change last offered is taken back, unless the
  // menu's Undo is meant for the field being typed in. True when it was taken back or refused.
  undoOffered({ fromNotice = false } = {}) {
    const el = document.activeElement;
    const typing = el && (el.isContentEditable || ['INPUT', 'TEXTAREA', 'SELECT'].includes(el.tagName));
    if (this.offeredUndo === null || this.offeredUndo === undefined || (typing && !fromNotice)) return false;
    const seq = this.offeredUndo;
    this.offeredUndo = null;
    clear(this.toast);
    this.tellRefusal(this.farm.undoChange(seq));
    return true;
  }

  // A change the farm refused is said, never dropped in silence.
  tellRefusal(result) {
    if (result && !result.ok) this.notify(result.errors.join(' '), { error: true });
  }

  // --- saving is off ---------------------------------------------------------------------------

  // Saving has been turned off on a farm that is shown (its records could not be brought up to
  // date safely, say): the reason stays on screen with what the farmer can do, and every control
  // that adds or changes something is disabled, so that nothing is taken in to be lost at quit.
  stopEditing(reason) {
    if (this.editsOff) return;
    this.farm.lock(reason);
    refuseForms(reason);
    const notice = h('section.notice.warn.saving-off', { role: 'alert' },
      h('strong', reason), ' ',
      h('span', 'Nothing can be added or changed while saving is off, since it could not be kept. ' +
        'You can restore the farm from a back-up, or open the data folder to look at the stored files.'),
      h('div.buttons',
        h('button', { type: 'button', onclick: () => this.chooseRestoreFile() }, 'Restore from a back-up…'),
        this.revealButton('Open the data folder')));
    this.banner.append(notice);
    const observer = new MutationObserver(() => this.disableEditing());
    observer.observe(this.main, { childList: true, subtree: true });
    this.editsOff = { notice, observer };
    document.body.classList.add('saving-off');
    this.disableEditing();
  }

  // Controls that only show or sort what is there stay in use: they carry `data-reads`.
  disableEditing() {
    for (const el of this.main.querySelectorAll('button, input, select, textarea')) {
      if (!el.disabled && !el.closest('[data-reads]') && !el.matches('button.sort')) el.disabled = true;
    }
  }

  resumeEditing() {
    if (!this.editsOff) return;
    this.editsOff.observer.disconnect();
    this.editsOff.notice.remove();
    this.editsOff = null;
    this.farm.unlock();
    refuseForms(null);
    document.body.classList.remove('saving-off');
  }

  // --- files -----------------------------------------------------------------------------------

  // Hands a file to the user through the shell's save panel; in a plain browser, as a download.
  async saveFile({ filename, content, base64 = false }) {
    if (!this.bridge.available) {
      const bytes = base64 ? Uint8Array.from(atob(content), (c) => c.charCodeAt(0)) : content;
      const url = URL.createObjectURL(new Blob([bytes]));
      const link = h('a', { href: url, download: filename, hidden: true });
      document.body.append(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(url), 10000);
      return { ok: true, path: filename };
    }
    try {
      return await this.bridge.post('save', { filename, content, base64 });
    } catch (e) {
      return { ok: false, error: e.message };
    }
  }

  reportSaved(reply, what) {
    if (reply && reply.cancelled) this.notify(`${what}: not saved.`);
    else if (reply && reply.ok) this.notify(`${what} saved${reply.path ? ` to ${reply.path}` : ''}.`);
    else this.notify(`${what} could not be saved: ${(reply && reply.error) || 'no answer'}`, { error: true });
  }

  // The name a document or file of this farm is proposed under (rules/document_names.js).
  documentName(title, period = null) {
    return documentName({ title, farmName: this.farm.doc.farm.name, period, day: this.farm.today });
  }

  // `period` ({ from, to }) is the one the rows were filtered to, when they were.
  async exportList(key, rows, period = null) {
    const list = EXPORTS[key];
    const csv = toCsv(csvColumns(list.columns(this.farm)), rows || list.rows(this.farm));
    const reply = await this.saveFile({ filename: `${this.documentName(list.title, period)}.csv`, content: csv });
    this.reportSaved(reply, `The ${list.title.toLowerCase()} list`);
  }

  async backup() {
    if (this.readOnly) {
      // What is stored cannot be read, but it may still be rescued: keep its bytes exactly.
      const reply = await this.saveFile({
        filename: `Ploverly unreadable data ${this.farm.today}.json`, content: this.startup.b64, base64: true,
      });
      this.reportSaved(reply, 'A copy of the stored data');
      return;
    }
    const when = new Date().toISOString();
    if (!this.bridge.available) {
      const content = serialiseDocument(this.farm.documentBackedUpAt(when));
      const reply = await this.saveFile({ filename: backupFileName(this.farm.today), content });
      if (reply && reply.ok) this.farm.noteBackup(when);
      this.reportSaved(reply, 'The back-up');
      return;
    }
    // The shell writes the back-up from the data folder, photos and all: what it holds is what is
    // saved, so the time of the back-up and every pending change are saved first.
    const previous = this.farm.doc.settings.lastBackupAt;
    this.farm.noteBackup(when);
    let reply;
    if (await this.saver.flushNow()) {
      try {
        reply = await this.bridge.post('backup', { filename: backupFileName(this.farm.today, { archive: true }) });
      } catch (e) {
        reply = { ok: false, error: e.message };
      }
    } else {
      reply = { ok: false, error: this.saver.status.error || 'the latest changes could not be saved first.' };
    }
    if (!(reply && reply.ok)) this.farm.noteBackup(previous);
    this.reportSaved(reply, 'The back-up');
  }

  chooseImportFile() { return chooseImportFile(this); }

  // The file's bytes straight to the preview (the picker's way in, and the tests').
  importSpreadsheet(bytes, fileName) { return importSpreadsheet(this, bytes, fileName); }

  async chooseRestoreFile() {
    if (!this.bridge.available) {
      const [file] = await pickFiles({ accept: '.json,application/json', multiple: false });
      if (file) await this.restoreFrom(file);
      return;
    }
    // The shell reads the file, a zip with photos or an older JSON back-up, and keeps the photos.
    let reply;
    try {
      reply = await this.bridge.post('openBackup');
    } catch (e) {
      reply = { ok: false, error: e.message };
    }
    if (!reply || reply.cancelled) return;
    if (reply.ok !== true || typeof reply.content !== 'string') {
      window.alert((reply && reply.error) || 'The back-up could not be read.');
      return;
    }
    // A zip's photos wait in the data folder until the restore is confirmed, or go with it.
    const staged = Number.isInteger(reply.photos) && reply.photos > 0;
    const restored = await this.restoreText(reply.content, reply.name || 'the back-up', { staged });
    if (staged && !restored) this.bridge.post('dropBackupPhotos').catch(() => {});
  }

  async restoreFrom(file) {
    let text;
    try {
      text = await file.text();
    } catch (e) {
      window.alert(`The file could not be read: ${e.message}`);
      return;
    }
    await this.restoreText(text, file.name);
  }

  // Replaces the farm with the back-up's document once the farmer has confirmed it and a snapshot
  // of the farm as it was is on disk; answers whether it did. With `staged`, the shell holds the
  // back-up's photos, which join the farm's only then.
  async restoreText(text, fileName, { staged = false } = {}) {
    const check = checkBackup(text);
    if (!check.ok) {
      window.alert(check.error);
      return false;
    }
    const s = check.summary;
    const now = this.readOnly ? 'The stored data that could not be read' :
      `Now: ${contentsText(documentContents(this.farm.doc))}`;
    const question = `Replace all the farm's data with this back-up?\n\n` +
      `Back-up "${fileName}": ${s.farmName ? s.farmName + ', ' : ''}${contentsText(s)}` +
      `${s.lastBackupAt ? `, made ${formatDate(s.lastBackupAt.slice(0, 10))}` : ''}.\n${now} will be replaced.\n\n` +
      'A safety snapshot of the current data is taken first.';
    if (!window.confirm(question)) return false;
    if (this.bridge.available) {
      const failure = await this.prepareRestore(check.doc, staged);
      if (failure) {
        window.alert(failure);
        return false;
      }
    }
    if (this.bridge.available) this.saver.enable();
    this.resumeEditing();
    this.farm.replaceDocument(check.doc);
    this.state.selected.clear();
    if (this.readOnly) {
      this.readOnly = false;
      clear(this.banner);
      this.search.disabled = false;
      this.nav.hidden = false;
      this.buildNav();
      this.farm.onChange((what) => this.onFarmChange(what));
    }
    this.saver.changed();
    await this.saver.flushNow();
    this.show('register');
    this.notify(`Restored ${contentsText(s)} from ${fileName}.`);
    return true;
  }

  // Before a restore replaces anything: a snapshot of the farm as it is, then the back-up's photos
  // as files of the data folder. Returns why nothing may be replaced, or null.
  async prepareRestore(doc, staged) {
    // The snapshot copies what is on disk, so the latest changes go there first.
    if (!this.readOnly) await this.saver.flushNow();
    const failure = await takeSnapshot(this.bridge, 'before import/restore');
    if (failure !== null) return `The safety snapshot could not be taken, so nothing was replaced: ${failure}`;
    if (staged) {
      let kept;
      try {
        kept = await this.bridge.post('keepBackupPhotos');
      } catch (e) {
        kept = { ok: false, error: e.message };
      }
      if (!kept || kept.ok !== true) {
        return `Nothing was replaced: ${(kept && kept.error) || 'the back-up\'s photos were not kept'}`;
      }
    }
    // An older back-up holds its photos inline: they become files before it replaces anything.
    const moved = await writeOutInlinePhotos(doc, (id, jpeg, thumb) => writePhoto(this.bridge, id, jpeg, thumb));
    return moved.ok ? null : `Nothing was replaced: ${moved.error}`;
  }

  // --- sharing between computers ------------------------------------------------------------------

  // "Share this farm with another computer" or "Join a shared farm", from the farmer's click to
  // the folder's files; answers the link's result (a test's way in too).
  async shareOrJoin(how, name) {
    if (how === 'join') {
      const question = 'Join a shared farm?\n\nThe farm on this computer ' +
        `(${contentsText(documentContents(this.farm.doc))}) will be replaced by the shared farm. It is kept in a ` +
        'safety snapshot first, and you can save it as a back-up file.';
      if (!window.confirm(question)) return { ok: false, cancelled: true };
    }
    const result = how === 'join' ? await this.sharedFarm.join(name) : await this.sharedFarm.share(name);
    if (!result.ok) return result;
    this.buildNav();
    this.show(how === 'join' ? 'today' : 'farm');
    if (how === 'share') this.notify(`This farm is shared through ${result.folder}.`);
    else this.notify('This computer now keeps the shared farm.', { action: { label: 'Save the farm that was here…',
      run: () => this.saveFarmBeforeJoining() } });
    return result;
  }

  // The shared folder's state changed (a write failed, another computer was heard from): the
  // side bar, and the conflicts screen, which shows it; the farm screen's fields keep their typing.
  sharingChanged() {
    this.renderNav();
    if (this.state.view === 'conflicts') this.render();
  }

  // What a merge of the other computers' changes brought, with its undo while nothing has changed
  // since; a merge that could not be made is said.
  tellMerge(merged) {
    if (!merged) return;
    if (merged.error) this.notify(`The other computers' changes were not taken in: ${merged.error}`, { error: true });
    else if (merged.facts) {
      this.notifyWithUndo(`Changes from the other computers taken in (${merged.facts} ` +
        `${merged.facts === 1 ? 'entry' : 'entries'}).`);
    }
  }

  // The farm kept in a snapshot before the join, saved where the farmer chooses as a back-up file.
  async saveFarmBeforeJoining() {
    const names = await this.bridge.post('snapshots').catch(() => null);
    const name = names && Array.isArray(names.names) && names.names.find((n) => n.includes('joining'));
    const kept = name ? await this.bridge.post('openSnapshot', { name }).catch(() => null) : null;
    if (!kept || kept.ok !== true) {
      this.notify('The farm that was here is kept in the safety snapshots; it could not be read just now.',
        { error: true });
      return;
    }
    const reply = await this.saveFile({ filename: `Ploverly farm before joining ${this.farm.today}.json`,
      content: kept.content });
    this.reportSaved(reply, 'The farm that was here');
  }

  // --- printing --------------------------------------------------------------------------------

  // A document to print: its HTML and the name the print goes by, which names the file of a print
  // to PDF. `period` is the one its rows cover, when they were chosen by dates; a `wide` one (a
  // table of many columns) is printed across the page.
  printHtml(title, body, subtitle = '', period = null, { wide = false } = {}) {
    const html = printDocument({ title, farm: this.farm.doc.farm, printedOn: this.farm.today, body, subtitle });
    return { html, name: this.documentName(title, period), wide };
  }

  printTable(title, columns, rows, subtitle = '', period = null) {
    return this.printHtml(title, printTable(forPrint(columns), rows), subtitle, period,
      { wide: isWideTable(columns) });
  }

  // Prints the current view as a clean document of its own (the register, the medicine book, an
  // animal's card...), rendered by the shell with the print style sheet. The document names the
  // print; `title` (the menu gives the window's) only when a screen has none of its own.
  printPage(title) {
    if (this.readOnly) return;
    const controller = this.controller && this.controller.printDocument ? this.controller : null;
    const printed = controller ? controller.printDocument()
      : this.printTable('Herd register', registerColumns(this.farm), EXPORTS.register.rows(this.farm));
    // A screen that built no document says so: the shell would otherwise print the window itself.
    if (!printed || typeof printed.html !== 'string') {
      this.notify('This screen has nothing to print.', { error: true });
      return;
    }
    const jobTitle = printed.name || (typeof title === 'string' && title.trim() ? title : document.title);
    if (this.bridge.available) {
      // A document of many columns goes across the page: the shell turns it (print.css cannot).
      const orientation = printed.wide ? 'landscape' : 'portrait';
      this.bridge.post('print', { html: printed.html, title: jobTitle, orientation })
        .catch((e) => this.notify(`Printing failed: ${e.message}`, { error: true }));
      return;
    }
    // Outside the shell the browser prints the screen: the page's content policy allows no frame
    // to print the document from.
    window.print();
  }

  // --- a document that cannot be read ----------------------------------------------------------

  renderRecovery() {
    const { error, text } = this.startup;
    const snapshots = snapshotChoice(this, { primary: false });
    document.title = 'Orvane Ploverly — the stored data could not be read';
    this.nav.hidden = true;
    this.main.append(h('section.recovery',
      h('h1', 'The farm records on this computer could not be read'),
      h('p.notice.warn', error),
      h('p', 'Nothing has been changed: the stored file is left exactly as it is, and nothing will be saved over it. ' +
        'You can restore the farm from a safety snapshot or a back-up file, or save a copy of the stored file to ' +
        'send for help.'),
      h('div.buttons',
        h('button.primary', { type: 'button', onclick: () => this.chooseRestoreFile() }, 'Restore from a back-up…'),
        snapshots.button,
        h('button', { type: 'button', onclick: () => this.backup() }, 'Save a copy of the stored file…'),
        this.bridge.available ? this.revealButton('Open the data folder') : null),
      snapshots.list,
      text ? h('details', h('summary', 'Show the stored text'),
        h('pre.stored-text', text.length > 20000 ? text.slice(0, 20000) + '\n…' : text)) : null));
  }

  // A button that shows the data folder in the file manager; a failure to show it is not news.
  revealButton(label) {
    return h('button', { type: 'button', onclick: () => this.bridge.post('reveal').catch(() => {}) }, label);
  }
}
