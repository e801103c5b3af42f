async function askToShareFromTheFarmScreen() {
  await registerReady();
  buttonNamed(document, 'Farm and back-ups').click();
  const panel = await until(() => document.querySelector('#view .sharing'), 'the sharing panel');
  type(byLabel(panel, 'A name for this computer'), 'Office');
  buttonNamed(panel, 'Share this farm with another computer…').click();
  return true;
}

async function readTheSharedState() {
  const link = window.__kvApp.sharedFarm;
  const note = document.querySelector('#view .sharing-note');
  await until(() => link.shared || (note && text(note)), 'the farm to be shared', 8000).catch(() => {});
  if (!link.shared) return { note: text(note) };
  await link.written();
  const state = await until(() => document.querySelector('#view .sharing-state'), 'the state line');
  window.__kvApp.farm.saveAnimal({ ...window.__kvApp.farm.animal('a_one'), name: 'Heather Bach' });
  await link.written();
  return { node: link.node, state: text(state), nav: text(buttonNamed(document, 'Changed on two computers')) };
}

async function askToJoinASharedFarm() {
  await registerReady();
  window.__asked = [];
  window.confirm = (question) => { window.__asked.push(question); return true; };
  buttonNamed(document, 'Farm and back-ups').click();
  const panel = await until(() => document.querySelector('#view .sharing'), 'the sharing panel');
  type(byLabel(panel, 'A name for this computer'), 'Office');
  buttonNamed(panel, 'Join a shared farm…').click();
  return true;
}

async function readTheJoinedFarm() {
  const link = window.__kvApp.sharedFarm;
  await until(() => link.shared, 'the farm to be joined', 8000).catch(() => {});
  await link.written();
  await until(() => text(document.getElementById('save-status')) === 'All changes saved', 'the save');
  return { node: link.node, asked: window.__asked, names: window.__kvApp.farm.doc.animals.map((a) => a.name),
    offer: text(document.querySelector('#toast .toast-action')) };
}

async function chooseAValueOnTheConflictsScreen() {
  await registerReady();
  const nav = document.querySelector('.sidebar button[data-view="conflicts"]');
  const count = text(nav.querySelector('.pill'));
  nav.click();
  const item = await until(() => document.querySelector('#view li.conflict'), 'the conflict');
  const values = [...item.querySelectorAll('.conflict-value')].map(text);
  buttonNamed(item, 'Keep this').click();
  await until(() => !document.querySelector('#view li.conflict'), 'the conflict to leave');
  await window.kvFlushNow();
  return { count, values, empty: text(document.querySelector('#view p.empty')), hidden: nav.hidden };
}
